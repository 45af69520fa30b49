/* Sorting: insertion sort and a non-recursive quicksort over int and byte arrays. */
static int values[] = {42, -7, 1000, 3, 3, -100000, 65535, 0, 17, -1, 255, 12345678};
static unsigned char bytes[] = {9, 200, 1, 77, 0, 255, 13};

void insertion_sort(int *a, int n)
{
    for (int i = 1; i < n; i++) {
        int v = a[i];
        int j = i - 1;
        while (j >= 0 && a[j] > v) {
            a[j + 1] = a[j];
            j--;
        }
        a[j + 1] = v;
    }
}

void byte_sort(unsigned char *a, int n)
{
    /* Each outer pass moves the smallest remaining byte down to position i by swapping neighbours. */
    for (int i = 0; i < n; i++)
        for (int j = n - 1; j > i; j--)
            if (a[j] < a[j - 1]) {
                unsigned char t = a[j];
                a[j] = a[j - 1];
                a[j - 1] = t;
            }
}

void quicksort(int *a, int n)
{
    /* The stack holds pairs of lo and hi, so the sort needs no recursion. Each pass pops one
       range, partitions it, and pushes both halves. */
    int stack[32];
    int top = 0;
    stack[top++] = 0;
    stack[top++] = n - 1;
    while (top > 0) {
        int hi = stack[--top];
        int lo = stack[--top];
        /* Ranges of one element or less, and the empty halves pushed after partitioning, are
           dropped here. */
        if (lo >= hi)
            continue;
        /* Hoare partition around the middle element. Afterwards lo..j holds values no greater than
           the pivot and i..hi holds values no smaller than it. */
        int pivot = a[(lo + hi) >> 1];
        int i = lo, j = hi;
        while (i <= j) {
            while (a[i] < pivot) i++;
            while (a[j] > pivot) j--;
            if (i <= j) {
                int t = a[i];
                a[i] = a[j];
                a[j] = t;
                i++;
                j--;
            }
        }
        /* Both halves are pushed with no size check. The right half is pushed last, so it is
           popped first. */
        stack[top++] = lo;
        stack[top++] = j;
        stack[top++] = i;
        stack[top++] = hi;
    }
}

int is_sorted(const int *a, int n)
{
    for (int i = 1; i < n; i++)
        if (a[i - 1] > a[i])
            return 0;
    return 1;
}

int main(void)
{
    int n = sizeof values / sizeof values[0];
    quicksort(values, n);
    /* Insertion sort runs over an array that quicksort has already sorted, so it finds nothing to
       move. */
    insertion_sort(values, n);
    byte_sort(bytes, sizeof bytes);
    /* After the byte sort, bytes[0] is 0, so a correct run returns 1 + 0 = 1. */
    return is_sorted(values, n) + bytes[0];
}
