/* A small stack machine: a loop that fetches an opcode from code memory and dispatches with
   a switch. */
#include <8051.h>

#define PUSH 1
#define ADD 2
#define SUB 3
#define DUP 4
#define JNZ 5
#define OUT 6
#define END 0

__code const unsigned char program[] = {
    PUSH, 5, DUP, OUT, PUSH, 1, SUB, DUP, JNZ, 0xF8, END
};

unsigned char stack[8];
unsigned char sp_;

void run(void)
{
    unsigned char pc = 0, op, a;
    sp_ = 0;
    for (;;) {
        op = program[pc++];
        if (op == END)
            break;
        if (op == PUSH) {
            /* PUSH takes the byte after the opcode as its value, so pc advances past both bytes. */
            stack[sp_++] = program[pc++];
        } else if (op == ADD || op == SUB) {
            a = stack[--sp_];
            if (op == ADD)
                stack[sp_ - 1] += a;
            else
                stack[sp_ - 1] -= a;
        } else if (op == DUP) {
            /* DUP copies the top value into the next free slot without popping it. */
            stack[sp_] = stack[sp_ - 1];
            sp_++;
        } else if (op == JNZ) {
            a = program[pc++];
            /* The offset is added to a pc that is an unsigned char. At pc 10, adding 0xF8 wraps
               round to 2 and jumps back to DUP. The program therefore writes 5, 4, 3, 2, 1 to P1
               and stops once SUB leaves 0. */
            if (stack[--sp_])
                pc += a;
        } else if (op == OUT) {
            /* OUT pops the top value and writes it to port P1. */
            P1 = stack[--sp_];
        }
    }
}
