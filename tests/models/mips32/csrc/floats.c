/* Floating point in single and double precision: polynomials, a Newton square root,
   conversions to and from integers, comparisons, and an average over a table. */
static const float weights[6] = {0.5f, 1.25f, -3.0f, 2.75f, 0.125f, 10.0f};
double samples[8] = {1.0, -2.5, 3.25, 1e-3, 42.0, -0.0, 7.5, 1e10};

float dot(const float *a, const float *b, int n)
{
    float s = 0.0f;
    for (int i = 0; i < n; i++) s += a[i] * b[i];
    return s;
}

double horner(const double *c, int n, double x)
{
    /* n-- reads the coefficients from the highest index down, so c[0] is the constant term. With
       samples and x = 0.5 the result is 0.562625. */
    double r = 0.0;
    while (n-- > 0) r = r * x + c[n];
    return r;
}

double newton_sqrt(double x)
{
    /* The starting guess is x/2 above 1 and 1 otherwise. Twenty Newton steps g = (g + x/g)/2 are
       then always taken, with no test for convergence. */
    double g = x > 1.0 ? x / 2.0 : 1.0;
    for (int i = 0; i < 20; i++) g = 0.5 * (g + x / g);
    return g;
}

/* Rounds half away from zero: -2.5 becomes -3.0, which truncates to -3. */
int round_to_int(double x) { return (int)(x < 0.0 ? x - 0.5 : x + 0.5); }
/* For -3 and 7 the result is -3 + 7 * 0.25 = -1.25. */
double from_int(int v, unsigned u) { return (double)v + (double)(float)u * 0.25; }
float narrow(double x) { return (float)x; }
double widen(float x) { return x; }
float absolute(float x) { return x < 0.0f ? -x : x; }
/* Each comparison yields 0 or 1. For 1.0 and 2.0 the result is 1 - 0 + 0 + 4 = 5. */
int compare(double a, double b) { return (a < b) - (a > b) + 2 * (a == b) + 4 * (a <= b); }
float maxf(float a, float b) { return a >= b ? a : b; }

double average(void)
{
    double s = 0.0;
    /* The sum includes -0.0 and 1e10, so the average is dominated by the last sample. */
    for (int i = 0; i < 8; i++) s += samples[i];
    return s / 8.0;
}

double floats_demo(void)
{
    float w[6];
    /* w holds the weights in reverse order, so dot pairs each weight with its mirror. */
    for (int i = 0; i < 6; i++) w[i] = weights[5 - i];
    return dot(weights, w, 6) + horner(samples, 4, 0.5) + newton_sqrt(2.0)
         + round_to_int(-2.5) + from_int(-3, 7u) + narrow(1.0 / 3.0) + widen(absolute(-1.5f))
         + compare(1.0, 2.0) + maxf(1.0f, 2.0f) + average();
}
