/* Sorting and searching on arrays in internal RAM. */
#include <8051.h>

unsigned char data_[12];
unsigned int words[6];

void fill(unsigned char seed)
{
    unsigned char i;
    for (i = 0; i < sizeof data_; i++) {
        /* The arithmetic is done in an unsigned char, so it wraps modulo 256. From seed 3 the
           first value is 32, then 177. */
        seed = seed * 5 + 17;
        data_[i] = seed;
    }
}

void bubble(void)
{
    unsigned char i, j, t;
    /* After each pass the largest remaining value has reached the end, so the inner range shrinks
       by one. */
    for (i = 0; i < sizeof data_ - 1; i++)
        for (j = 0; j < sizeof data_ - 1 - i; j++)
            if (data_[j] > data_[j + 1]) {
                t = data_[j];
                data_[j] = data_[j + 1];
                data_[j + 1] = t;
            }
}

void insertion(void)
{
    unsigned char i, j;
    unsigned int key;
    for (i = 1; i < 6; i++) {
        key = words[i];
        j = i;
        /* Shifts the larger words right one slot at a time until key's place is found; the test j
           > 0 stops at the front. */
        while (j > 0 && words[j - 1] > key) {
            words[j] = words[j - 1];
            j--;
        }
        words[j] = key;
    }
}

signed char search(unsigned char value)
{
    unsigned char low = 0, high = sizeof data_ - 1, mid;
    /* low and high are unsigned, so mid == 0 breaks out before high = mid - 1 can wrap round to
       255. */
    while (low <= high) {
        mid = (low + high) >> 1;
        if (data_[mid] == value)
            return mid;
        if (data_[mid] < value)
            low = mid + 1;
        else if (mid == 0)
            break;
        else
            high = mid - 1;
    }
    /* Assigned to the unsigned port P1, -1 arrives as 0xFF. */
    return -1;
}

void run(void)
{
    fill(3);
    bubble();
    words[0] = 900; words[1] = 7; words[2] = 65535; words[3] = 256; words[4] = 0; words[5] = 300;
    insertion();
    P1 = search(data_[4]);
    P2 = search(0);
}
