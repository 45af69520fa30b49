/* A small stack-machine interpreter: a bytecode program computes factorials and a sum. */
enum { PUSH, ADD, SUB, MUL, DUP, SWAP, DROP, JZ, JMP, LOAD, STORE, PRINT, HALT };

static int stack[32];
static int vars[8];
int output[16];
int output_count;

static const unsigned char program[] = {
    PUSH, 5, STORE, 0,          /* n = 5 */
    PUSH, 1, STORE, 1,          /* f = 1 */
    LOAD, 0, JZ, 26,            /* while (n) */
    LOAD, 1, LOAD, 0, MUL, STORE, 1,
    LOAD, 0, PUSH, 1, SUB, STORE, 0,
    JMP, 8,
    LOAD, 1, PRINT,
    HALT,
};

int run(const unsigned char *code, int limit)
{
    /* sp indexes the next free slot of stack, and pc indexes code. steps counts every opcode
       executed, HALT included. */
    int sp = 0, pc = 0, steps = 0;
    /* limit bounds the number of opcodes executed. When it runs out, run returns -1. */
    while (steps++ < limit) {
        int op = code[pc++];
        switch (op) {
        case PUSH: stack[sp++] = code[pc++]; break;
        case ADD: sp--; stack[sp - 1] += stack[sp]; break;
        case SUB: sp--; stack[sp - 1] -= stack[sp]; break;
        case MUL: sp--; stack[sp - 1] *= stack[sp]; break;
        case DUP: stack[sp] = stack[sp - 1]; sp++; break;
        case SWAP: { int t = stack[sp - 1]; stack[sp - 1] = stack[sp - 2]; stack[sp - 2] = t; break; }
        case DROP: sp--; break;
        /* JZ always reads its target byte and pops the condition, then jumps only when the
           condition is 0. */
        case JZ: { int t = code[pc++]; if (stack[--sp] == 0) pc = t; break; }
        /* JMP sets pc straight to its operand, so it needs no step past the operand byte. */
        case JMP: pc = code[pc]; break;
        /* & 7 keeps the variable number inside the eight-entry vars. */
        case LOAD: stack[sp++] = vars[code[pc++] & 7]; break;
        case STORE: vars[code[pc++] & 7] = stack[--sp]; break;
        /* After 16 values, PRINT does nothing: the value is neither stored nor popped. */
        case PRINT: if (output_count < 16) output[output_count++] = stack[--sp]; break;
        case HALT: return steps;
        /* An unknown opcode ends the run with its value negated. HALT instead returns the number
           of steps, counting itself. */
        default: return -op;
        }
    }
    return -1;
}

int interp_demo(void) { return run(program, 1000) + output[0]; }
