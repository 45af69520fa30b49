/* Integer arithmetic that sdcc compiles inline: 8 x 8 multiply, shifts, 16- and 32-bit
   addition, CRC-16, Fibonacci, a greatest common divisor by subtraction, a shift-and-add
   multiplication. */
#include <8051.h>

unsigned int crc;
unsigned long total;
unsigned char bytes[8];

unsigned int crc16_update(unsigned int c, unsigned char b)
{
    unsigned char i;
    c ^= (unsigned int)b << 8;
    for (i = 0; i < 8; i++)
        c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
    return c;
}

unsigned int fib(unsigned char n)
{
    unsigned int a = 0, b = 1, t;
    while (n--) {
        t = a + b;
        a = b;
        b = t;
    }
    return a;
}

unsigned char gcd(unsigned char a, unsigned char b)
{
    while (a != b) {
        if (a > b)
            a -= b;
        else
            b -= a;
    }
    return a;
}

/* Shift-and-add, so that no library routine is called. */
unsigned int multiply(unsigned char a, unsigned char b)
{
    unsigned int product = 0, addend = a;
    while (b) {
        if (b & 1)
            product += addend;
        addend <<= 1;
        b >>= 1;
    }
    return product;
}

void run(void)
{
    unsigned char i;
    crc = 0xFFFF;
    for (i = 0; i < sizeof bytes; i++) {
        bytes[i] = i * 37;
        crc = crc16_update(crc, bytes[i]);
    }
    total = 0;
    for (i = 0; i < 20; i++)
        total += fib(i);
    total <<= 3;
    P1 = gcd(84, 36);
    P2 = multiply(P1, P1) >> 4;
    P3 = (unsigned char)(total >> 16) ^ (unsigned char)crc;
}
