/* Arithmetic without library helpers: shift-and-add multiply, restoring division,
   32-bit addition, square root, and signed comparisons. */
unsigned int results[8];
long total = 0x12345678;

unsigned int mul16(unsigned int a, unsigned int b)
{
    unsigned int r = 0;
    /* Each set bit of b adds a correspondingly shifted a. For 56 (0b111000), that adds 1234<<3,
       1234<<4 and 1234<<5. The sum wraps at the width of unsigned int. */
    while (b) {
        if (b & 1)
            r += a;
        a <<= 1;
        b >>= 1;
    }
    return r;
}

unsigned int div16(unsigned int n, unsigned int d, unsigned int *rem)
{
    unsigned int q = 0, r = 0;
    signed char i;
    /* Restoring division brings in one bit of n per step from bit 15 down. i is signed so the loop
       can end at -1. */
    for (i = 15; i >= 0; i--) {
        r = (r << 1) | ((n >> i) & 1);
        if (r >= d) {
            r -= d;
            q |= 1u << i;
        }
    }
    *rem = r;
    return q;
}

unsigned char isqrt(unsigned int v)
{
    unsigned int odd = 1;
    unsigned char r = 0;
    /* Subtracts the odd numbers 1, 3, 5, …, whose running sum is k squared. 40000 allows 200
       subtractions, giving 200. */
    while (v >= odd) {
        v -= odd;
        odd += 2;
        r++;
    }
    return r;
}

int clamp(int v, int lo, int hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

void main(void)
{
    unsigned int rem;
    results[0] = mul16(1234, 56);
    results[1] = div16(60000, 7, &rem);
    results[2] = rem;
    results[3] = isqrt(40000);
    results[4] = clamp(-500, -100, 100);
    results[5] = clamp(500, -100, 100);
    /* 0x5678 + 0xFFFF carries into the high half, so total becomes 0x12355677, split into 0x1235
       and 0x5677. */
    total += 0x0000FFFF;
    results[6] = (unsigned int)(total >> 16);
    results[7] = (unsigned int)total;
}
