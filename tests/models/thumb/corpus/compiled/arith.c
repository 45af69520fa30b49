/* Arithmetic: multiplication, shift-and-subtract division, gcd, square root, CRC-32,
   64-bit addition, checksums over halfwords and bytes. */
typedef unsigned int u32;
typedef unsigned long long u64;

u32 udiv(u32 n, u32 d, u32 *rem)
{
    u32 q = 0, r = 0;
    /* Restoring long division one bit at a time, from the top bit down. Each step shifts the next
       bit of n into r and subtracts d when it fits, setting that quotient bit. */
    for (int i = 31; i >= 0; i--) {
        r = (r << 1) | ((n >> i) & 1);
        if (r >= d) {
            r -= d;
            q |= 1u << i;
        }
    }
    *rem = r;
    return q;
}

u32 gcd(u32 a, u32 b)
{
    while (b) {
        u32 r;
        /* Only the remainder of udiv is used here, so Euclid's algorithm runs without a division
           instruction. */
        udiv(a, b, &r);
        a = b;
        b = r;
    }
    return a;
}

u32 isqrt(u32 x)
{
    u32 r = 0, bit = 1u << 30;
    /* bit is lowered in powers of four until it is no larger than x. Each loop then settles one
       bit of the root. */
    while (bit > x)
        bit >>= 2;
    while (bit) {
        if (x >= r + bit) {
            x -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

u32 crc32(const unsigned char *p, int n)
{
    u32 crc = 0xFFFFFFFFu;
    while (n--) {
        crc ^= *p++;
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & -(crc & 1));
    }
    return ~crc;
}

u64 add64(u64 a, u64 b)
{
    return a + b;
}

int mul_signed(int a, int b)
{
    return a * b - (a >> 3) + (b << 5);
}

short checksum16(const short *p, int n)
{
    int s = 0;
    for (int i = 0; i < n; i++)
        s += p[i] ^ (s >> 7);
    return (short)s;
}

static const unsigned char message[] = "123456789";
static const short halves[] = {-1, 2, -300, 4000, 32767, -32768};

int main(void)
{
    u32 r;
    /* 1000000007 = 97 * 10309278 + 41, so q is 10309278 and r is 41. */
    u32 q = udiv(1000000007u, 97u, &r);
    /* Adding any q of at least 1 carries 0x1FFFFFFFF into the upper word, so big >> 32 is 2. */
    u64 big = add64(0x00000001FFFFFFFFull, q);
    return (int)(crc32(message, 9) ^ gcd(462, 1071) ^ isqrt(q) ^ (u32)(big >> 32) ^ r)
           + mul_signed(-12345, 678) + checksum16(halves, 6);
}
