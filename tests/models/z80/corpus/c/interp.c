/* A small stack machine: a switch over opcodes, computing 8! and the sum 1..100. */
enum { HALT, PUSH, ADD, SUB, DUP, SWAP, OVER, DROP, JNZ, OUT, SHL };

__sfr __at 0x20 port;

/* PUSH and JNZ are each followed by a two-byte little-endian operand. Jump targets are byte
   offsets into this array, marked 6 and 30. */
static const unsigned char program[] = {
    PUSH, 1, 0, PUSH, 8, 0,
    /* 6: */ DUP, SWAP, DROP, OVER, OVER, DROP, SHL, SWAP, PUSH, 1, 0, SUB, DUP, JNZ, 6, 0,
    DROP, OUT,
    PUSH, 0, 0, PUSH, 100, 0,
    /* 30: */ DUP, PUSH, 0, 0, ADD, SWAP, OVER, ADD, SWAP, PUSH, 1, 0, SUB, DUP, JNZ, 30, 0,
    DROP, OUT, HALT
};

unsigned int stack[16];

void run(void)
{
    const unsigned char *ip = program;
    /* sp is the next free slot, so stack[sp - 1] is the top and stack[sp - 2] the item below it. */
    unsigned char sp = 0;
    unsigned int a, b;
    for (;;) {
        unsigned char op = *ip++;
        switch (op) {
        case HALT:
            return;
        case PUSH:
            /* Assembles the operand with the low byte first, then skips both operand bytes. */
            stack[sp++] = ip[0] | (ip[1] << 8);
            ip += 2;
            break;
        case ADD:
            b = stack[--sp];
            stack[sp - 1] += b;
            break;
        case SUB:
            b = stack[--sp];
            stack[sp - 1] -= b;
            break;
        case DUP:
            stack[sp] = stack[sp - 1];
            sp++;
            break;
        case SWAP:
            a = stack[sp - 1];
            stack[sp - 1] = stack[sp - 2];
            stack[sp - 2] = a;
            break;
        case OVER:
            stack[sp] = stack[sp - 2];
            sp++;
            break;
        case DROP:
            sp--;
            break;
        case JNZ:
            /* Pops the condition. A nonzero value jumps to the offset given by the operand's low
               byte, and zero skips the operand. */
            if (stack[--sp])
                ip = program + ip[0];
            else
                ip += 2;
            break;
        case OUT:
            a = stack[--sp];
            /* A 16-bit value goes out through the 8-bit port as two writes, low byte first. */
            port = a;
            port = a >> 8;
            break;
        case SHL:
            stack[sp - 1] <<= 1;
            break;
        /* Any byte that is not an opcode stops the machine as HALT does. */
        default:
            return;
        }
    }
}

void main(void)
{
    run();
}
