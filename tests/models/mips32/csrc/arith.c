/* Integer arithmetic: gcd, square root, bit counts, CRC-32, 64-bit products, division. */
unsigned gcd(unsigned a, unsigned b)
{
    /* Euclid's algorithm by remainder. For 1071 and 462 the remainders are 147, 21 and then 0,
       giving 21. */
    while (b) { unsigned t = a % b; a = b; b = t; }
    return a;
}

unsigned isqrt(unsigned n)
{
    /* bit starts at the highest power of four that fits in 32 bits and is lowered until it is no
       larger than n. */
    unsigned r = 0, bit = 1u << 30;
    while (bit > n) bit >>= 2;
    while (bit) {
        /* Digit-by-digit square root: r builds the root one bit at a time. isqrt(1000000) returns
           1000. */
        if (n >= r + bit) { n -= r + bit; r = (r >> 1) + bit; }
        else r >>= 1;
        bit >>= 2;
    }
    return r;
}

int popcount(unsigned x)
{
    int c = 0;
    /* x & (x - 1) clears the lowest set bit, so the loop runs once for each bit that is set. */
    while (x) { x &= x - 1; c++; }
    return c;
}

/* __builtin_clz is undefined for 0, so zero is answered directly with 32. For 4096 (bit 12) the
   result is 19. */
int leading_zeros(unsigned x) { return x ? __builtin_clz(x) : 32; }

unsigned crc32(const unsigned char *p, int n)
{
    /* This is the bit-reflected CRC-32 with polynomial 0xEDB88320. -(crc & 1) is all ones when the
       low bit is set and zero otherwise, so the polynomial is XORed in only then. */
    unsigned crc = 0xffffffffu;
    while (n--) {
        crc ^= *p++;
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xedb88320u & -(crc & 1));
    }
    return ~crc;
}

long long mul_wide(int a, int b) { return (long long)a * b; }
unsigned long long umul_wide(unsigned a, unsigned b) { return (unsigned long long)a * b; }
int divide(int a, int b) { return a / b; }
int modulo(int a, int b) { return a % b; }
unsigned udivide(unsigned a, unsigned b) { return a / b; }
/* C division truncates toward zero, so -100 / 7 is -14, not -15. */
int div_by_7(int a) { return a / 7; }
int mul_const(int a) { return a * 1000003; }
int shifts(int a, unsigned s) { return (a << s) ^ (a >> (s & 31)) ^ (int)((unsigned)a >> 3); }
int min_max(int a, int b, int c) { int m = a < b ? a : b; return (m > c ? m : c) + (a != 0); }
int fib(int n) { int a = 0, b = 1; while (n-- > 0) { int t = a + b; a = b; b = t; } return a; }
unsigned big_constants(unsigned x) { return (x & 0xff00ff00u) | 0x12340000u | (x ^ 0x8000u); }

int grade(int score)
{
    /* The score is grouped into tens: 87 falls in group 8 and gives 'B', while 100 and 90 to 99
       give 'A'. */
    switch (score / 10) {
    case 10: case 9: return 'A';
    case 8: return 'B';
    case 7: return 'C';
    case 6: return 'D';
    case 5: return 'E';
    default: return 'F';
    }
}

static const unsigned char message[] = "123456789";
int arith_demo(void)
{
    return gcd(1071, 462) + isqrt(1000000) + popcount(0xdeadbeef) + leading_zeros(4096)
         + (int)crc32(message, 9) + fib(20) + grade(87) + div_by_7(-100);
}
