/* String handling on a string in code memory: copy, upper case, CRC-8; a 16-bit sum and an
   8 x 8 multiplication. */
#include <8051.h>
__code const unsigned char msg[] = "Hello, sdcc!";
unsigned char out[16];
unsigned char len;
unsigned int acc16;
unsigned char crc;

unsigned char copy_msg(void) {
    unsigned char i = 0;
    while (msg[i]) { out[i] = msg[i]; i++; }
    out[i] = 0;
    return i;
}
void upper(void) {
    unsigned char i;
    for (i = 0; out[i]; i++)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] -= 32;
}
unsigned char crc8(unsigned char n) {
    unsigned char c = 0, i, b;
    for (i = 0; i < n; i++) {
        c ^= out[i];
        for (b = 0; b < 8; b++) c = (c & 0x80) ? (c << 1) ^ 0x07 : c << 1;
    }
    return c;
}
void add16(unsigned int a, unsigned int b) { acc16 = a + b; acc16 <<= 2; acc16 |= 0x8001; }
unsigned char mul8(unsigned char a, unsigned char b) { return a * b; }
void run(void) { len = copy_msg(); upper(); crc = crc8(len); add16(0x1234, len); P1 = mul8(len, 3); }
