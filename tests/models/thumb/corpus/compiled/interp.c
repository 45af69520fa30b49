/* A small bytecode interpreter: a stack machine with arithmetic, jumps and calls. */
enum { OP_HALT, OP_PUSH, OP_ADD, OP_SUB, OP_MUL, OP_DUP, OP_SWAP, OP_JZ, OP_JMP, OP_CALL,
       OP_RET, OP_LOAD, OP_STORE, OP_LT };

static const unsigned char program[] = {
    OP_PUSH, 10, OP_STORE, 0,          /* n = 10 */
    OP_PUSH, 1, OP_STORE, 1,           /* acc = 1 */
    OP_LOAD, 0, OP_JZ, 28,             /* loop: if n == 0 goto end */
    OP_LOAD, 1, OP_LOAD, 0, OP_MUL, OP_STORE, 1,
    OP_LOAD, 0, OP_PUSH, 1, OP_SUB, OP_STORE, 0,
    OP_JMP, 8,
    OP_LOAD, 1, OP_HALT,               /* end */
};

/* stack and vars hold values. returns holds code positions for OP_CALL and OP_RET. sp and rp index
   the next free slot of stack and returns. */
struct machine {
    int stack[16];
    int vars[4];
    unsigned char returns[8];
    int sp, rp;
};

/* The machine is a single static object, so its stacks and variables persist from one call of run
   to the next. */
static struct machine vm;

int run(const unsigned char *code)
{
    unsigned pc = 0;
    for (;;) {
        unsigned char op = code[pc++];
        int a, b;
        /* HALT returns the top value without popping it, so sp stays where it was. */
        if (op == OP_HALT)
            return vm.stack[vm.sp - 1];
        if (op == OP_PUSH) {
            vm.stack[vm.sp++] = code[pc++];
        } else if (op == OP_ADD || op == OP_SUB || op == OP_MUL || op == OP_LT) {
            /* b is popped before a, so the second operand is the value pushed last: for SUB, a - b
               is the earlier value minus the later one. */
            b = vm.stack[--vm.sp];
            a = vm.stack[--vm.sp];
            if (op == OP_ADD) a += b;
            else if (op == OP_SUB) a -= b;
            else if (op == OP_MUL) a *= b;
            else a = a < b;
            vm.stack[vm.sp++] = a;
        } else if (op == OP_DUP) {
            vm.stack[vm.sp] = vm.stack[vm.sp - 1];
            vm.sp++;
        } else if (op == OP_SWAP) {
            a = vm.stack[vm.sp - 1];
            vm.stack[vm.sp - 1] = vm.stack[vm.sp - 2];
            vm.stack[vm.sp - 2] = a;
        } else if (op == OP_JZ) {
            unsigned char target = code[pc++];
            /* The condition is always popped. The jump is taken only when it is 0, otherwise pc
               stays past the target byte. */
            if (vm.stack[--vm.sp] == 0)
                pc = target;
        } else if (op == OP_JMP) {
            pc = code[pc];
        } else if (op == OP_CALL) {
            /* The return address is pc + 1, the byte after OP_CALL's operand. Return positions are
               stored in unsigned chars, so they hold values from 0 to 255. */
            vm.returns[vm.rp++] = pc + 1;
            pc = code[pc];
        } else if (op == OP_RET) {
            pc = vm.returns[--vm.rp];
        } else if (op == OP_LOAD) {
            /* OP_LOAD pushes a copy of a variable and OP_STORE pops into one. The byte after the
               opcode picks the variable. */
            vm.stack[vm.sp++] = vm.vars[code[pc++]];
        } else if (op == OP_STORE) {
            vm.vars[code[pc++]] = vm.stack[--vm.sp];
        } else {
            /* Any opcode that is not handled ends the run with -1. */
            return -1;
        }
    }
}

int main(void)
{
    /* The program multiplies acc by n while counting n down from 10, so main returns 10! =
       3628800. */
    return run(program);
}

/* A table of handlers: their addresses carry the Thumb bit. */
typedef int (*handler)(const unsigned char *);
/* Both entries point to run. */
static handler const handlers[] = {run, run};

int call_handler(int k)
{
    /* k & 1 picks entry 0 or 1, so any k selects one of the two entries. */
    return handlers[k & 1](program);
}
