#!/usr/bin/env bash
# Rewrites a program in the RV32I model's syntax into GNU as syntax, on standard output.
# Only the label column and the padding of .balign differ:
#   NAME .equ value     ->  .equ NAME, value
#   label               ->  label:          (also when an instruction follows on the line)
#   .balign N           ->  .balign N, 0    (GNU pads code sections with nops, ours with zeros)
# Everything else (directives, %hi/%lo, '#' comments, numbers) is written the same way.
sed -E \
    -e 's/^([A-Za-z_][A-Za-z0-9_]*)[ \t]+\.equ[ \t]+([^#]*)/\t.equ \1, \2/' \
    -e 's/^([A-Za-z_][A-Za-z0-9_]*)([ \t#]|$)/\1:\2/' \
    -e 's/^([ \t]+\.balign[ \t]+[^ \t#,]+)/\1, 0/' \
    "$1"
