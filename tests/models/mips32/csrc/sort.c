/* Sorting and searching over int arrays: insertion sort, quicksort, binary search. */
int numbers[16] = {42, -7, 19, 0, 88, 3, -120, 56, 7, 7, 1000, -1, 23, 64, 5, 11};
static int scratch[16];

void insertion_sort(int *a, int n)
{
    for (int i = 1; i < n; i++) {
        int v = a[i], j = i - 1;
        while (j >= 0 && a[j] > v) {
            a[j + 1] = a[j];
            j--;
        }
        a[j + 1] = v;
    }
}

static void swap(int *a, int *b) { int t = *a; *a = *b; *b = t; }

void quick_sort(int *a, int lo, int hi)
{
    while (lo < hi) {
        /* Hoare partition around the middle element. i and j stop at elements equal to the pivot,
           which keeps both scans inside lo..hi. */
        int pivot = a[(lo + hi) >> 1], i = lo, j = hi;
        while (i <= j) {
            while (a[i] < pivot) i++;
            while (a[j] > pivot) j--;
            if (i <= j) swap(&a[i++], &a[j--]);
        }
        /* Only the smaller part is sorted by recursion. The larger part is handled by the next
           turn of the loop, which keeps recursion depth at about log2 of the length. */
        if (j - lo < hi - i) { quick_sort(a, lo, j); lo = i; }
        else { quick_sort(a, i, hi); hi = j; }
    }
}

int binary_search(const int *a, int n, int key)
{
    /* hi is exclusive, so the search range is [lo, hi). The return value is the index of some
       element equal to key, or -1. */
    unsigned lo = 0, hi = n;
    while (lo < hi) {
        unsigned mid = (lo + hi) / 2;
        if (a[mid] == key) return mid;
        if (a[mid] < key) lo = mid + 1; else hi = mid;
    }
    return -1;
}

int is_sorted(const int *a, int n)
{
    for (int i = 1; i < n; i++)
        if (a[i - 1] > a[i]) return 0;
    return 1;
}

int sort_demo(void)
{
    /* scratch gets the numbers in reverse order, so the two sorts start from different orders. */
    for (int i = 0; i < 16; i++) scratch[i] = numbers[15 - i];
    insertion_sort(scratch, 16);
    quick_sort(numbers, 0, 15);
    /* Once sorted, 56 sits at index 12, so the result is 100 + 12 + 1 = 113. */
    return is_sorted(numbers, 16) * 100 + binary_search(numbers, 16, 56) + is_sorted(scratch, 16);
}
