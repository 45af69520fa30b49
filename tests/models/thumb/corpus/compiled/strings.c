/* String routines: length, copy, compare, reverse, search, number formatting. */
static const char greeting[] = "Hello, Cortex-M0!\n";
static char buffer[64];

/* Counts bytes by walking to the terminator and subtracting the start pointer, so an empty string
   gives 0. */
unsigned str_len(const char *s)
{
    const char *p = s;
    while (*p)
        p++;
    return p - s;
}

char *str_copy(char *d, const char *s)
{
    char *r = d;
    while ((*d++ = *s++) != 0)
        ;
    return r;
}

int str_compare(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    /* Casting to unsigned char makes bytes above 127 rank after ASCII. The sign of the result
       gives the order, and it is zero only when both strings end at the same place. */
    return (unsigned char)*a - (unsigned char)*b;
}

void str_reverse(char *s)
{
    /* e starts at the last character. The two pointers swap and step inward until they meet, so
       for "abc" only 'a' and 'c' trade places. */
    char *e = s + str_len(s) - 1;
    while (s < e) {
        char t = *s;
        *s++ = *e;
        *e-- = t;
    }
}

const char *str_find(const char *s, char c)
{
    for (; *s; s++)
        if (*s == c)
            return s;
    /* Returns null when c is absent. The terminator itself is never matched. */
    return 0;
}

void to_upper(char *s)
{
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z')
            *s -= 'a' - 'A';
}

/* Decimal digits without a division: repeated subtraction of powers of ten. */
char *format_unsigned(char *out, unsigned v)
{
    /* Holds one power of ten per decimal position of a 32-bit value. For v=305, the 100 step
       subtracts three times giving '3', the 10 step gives '0', and the 1 step gives '5'. */
    static const unsigned powers[] = {1000000000u, 100000000u, 10000000u, 1000000u,
                                      100000u, 10000u, 1000u, 100u, 10u, 1u};
    char *p = out;
    int started = 0;
    for (int i = 0; i < 10; i++) {
        char digit = '0';
        while (v >= powers[i]) {
            v -= powers[i];
            digit++;
        }
        /* Leading zeros are dropped until the first nonzero digit. The i == 9 test forces one
           digit, so 0 prints "0". */
        if (digit != '0' || started || i == 9) {
            *p++ = digit;
            started = 1;
        }
    }
    *p = 0;
    return out;
}

int main(void)
{
    str_copy(buffer, greeting);
    to_upper(buffer);
    str_reverse(buffer);
    /* Ten digits plus the terminator fill 11 bytes from offset 32, inside the 64-byte buffer. */
    format_unsigned(buffer + 32, 4294967295u);
    return str_compare(buffer, greeting) + (str_find(greeting, 'C') - greeting);
}
