/* String routines over a port-mapped console. */
__sfr __at 0x10 console;

static const char hello[] = "Hello, world!";
char buffer[32];

unsigned char length(const char *s)
{
    unsigned char n = 0;
    /* The count is kept in an unsigned char, range 0 to 255. */
    while (*s++)
        n++;
    return n;
}

void copy(char *d, const char *s)
{
    while ((*d++ = *s++) != 0)
        ;
}

signed char compare(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    /* The character difference is narrowed to signed char, and main uses only whether it is zero. */
    return (signed char)(*a - *b);
}

void upper(char *s)
{
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z')
            *s -= 'a' - 'A';
}

void reverse(char *s)
{
    /* e starts one past the last character and is decremented before each swap. */
    char *e = s + length(s);
    while (s < e - 1) {
        char t = *s;
        *s++ = *--e;
        *e = t;
    }
}

void print(const char *s)
{
    while (*s)
        console = *s++;
    /* Ends each printed line with carriage return then line feed. */
    console = '\r';
    console = '\n';
}

void main(void)
{
    copy(buffer, hello);
    upper(buffer);
    print(buffer);
    /* The uppercased copy differs from hello, so the second print shows it reversed. */
    if (compare(buffer, hello) != 0)
        reverse(buffer);
    print(buffer);
    buffer[0] = length(hello);
}
