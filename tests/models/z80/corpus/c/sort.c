/* Sorting and searching on byte and word arrays. */
unsigned char bytes[12] = {200, 3, 127, 255, 0, 17, 17, 128, 10, 64, 1, 254};
int words[8] = {0x1234, -1, 0, 42, -32768, 32767, 1, 4096};

void bubble(unsigned char *a, unsigned char n)
{
    unsigned char i, j, t;
    /* Each outer pass carries the largest remaining byte to the end, so the inner range shrinks by
       one each time. */
    for (i = 0; i + 1 < n; i++)
        for (j = 0; j + 1 < n - i; j++)
            if (a[j] > a[j + 1]) {
                t = a[j];
                a[j] = a[j + 1];
                a[j + 1] = t;
            }
}

void insertion(int *a, unsigned char n)
{
    unsigned char i, j;
    for (i = 1; i < n; i++) {
        int key = a[i];
        j = i;
        /* Larger elements shift right one slot until key's place is found. The strict > keeps
           equal keys in their original order. */
        while (j > 0 && a[j - 1] > key) {
            a[j] = a[j - 1];
            j--;
        }
        a[j] = key;
    }
}

signed char search(const int *a, unsigned char n, int key)
{
    unsigned char lo = 0, hi = n;
    /* Searches the half-open range [lo, hi) and returns the index of a match, or -1 when none is
       found. */
    while (lo < hi) {
        unsigned char mid = (lo + hi) >> 1;
        if (a[mid] == key)
            return mid;
        if (a[mid] < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

void main(void)
{
    bubble(bytes, sizeof bytes);
    insertion(words, 8);
    /* The sorted words are -32768, -1, 0, 1, 42, 4096, 0x1234, 32767, so 42 sits at index 4. */
    bytes[0] = search(words, 8, 42);
}
