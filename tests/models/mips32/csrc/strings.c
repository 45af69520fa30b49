/* String routines on bytes: length, copy, compare, reverse, number conversions, case. */
static const char greeting[] = "Hello,\tMIPS world!\n";
const char *const words[] = {"alpha", "beta", "gamma", "delta", "it's \"quoted\"", ""};
char buffer[48];

unsigned str_len(const char *s)
{
    const char *p = s;
    while (*p) p++;
    /* The length is the distance from s to its terminating zero, which is not counted. */
    return p - s;
}

char *str_copy(char *d, const char *s)
{
    char *r = d;
    while ((*d++ = *s++) != 0) ;
    return r;
}

int str_compare(const char *a, const char *b)
{
    while (*a && *a == *b) { a++; b++; }
    /* Comparing as unsigned char orders bytes above 127 after ASCII. */
    return (unsigned char)*a - (unsigned char)*b;
}

void str_reverse(char *s)
{
    /* For an empty string e lies before s, so the loop does not run. */
    char *e = s + str_len(s) - 1;
    while (s < e) { char t = *s; *s++ = *e; *e-- = t; }
}

char *to_decimal(int v, char *out)
{
    char *p = out;
    /* Negating in unsigned arithmetic also gives the magnitude of the most negative int. */
    unsigned u = v < 0 ? -(unsigned)v : (unsigned)v;
    /* Digits come out least significant first: -12345 is written as "54321-" and then reversed. */
    do { *p++ = '0' + u % 10; u /= 10; } while (u);
    if (v < 0) *p++ = '-';
    *p = 0;
    str_reverse(out);
    return out;
}

int from_decimal(const char *s)
{
    int sign = 1, v = 0;
    if (*s == '-') { sign = -1; s++; }
    while (*s >= '0' && *s <= '9') v = v * 10 + (*s++ - '0');
    return sign * v;
}

void to_upper(char *s)
{
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z') *s -= 32;
}

int strings_demo(void)
{
    int total = 0;
    str_copy(buffer, greeting);
    to_upper(buffer);
    /* The empty string ends the list. Only "alpha" sorts before "beta", so total becomes 1. */
    for (int i = 0; words[i][0]; i++)
        total += str_compare(words[i], "beta") < 0;
    to_decimal(-12345, buffer);
    /* The greeting is 19 bytes, so the result is 1 - 12345 + 19 = -12325. */
    return total + from_decimal(buffer) + str_len(greeting);
}
