#include "effect/filter/analog_prototype.h"

#include "effect/filter/complex_functions.h"

namespace DSP
{

namespace
{

const double kPi = 3.14159265358979323846;
const Complex kI(0.0, 1.0);
const Complex kInfinity(HUGE_VAL, 0.0);

// acosh that gives 0 below its domain instead of NaN.
double AcoshOrZero(double x)
{
    return x < 1.0 ? 0.0 : std::acosh(x);
}

// sqrt(1 / r^2 - 1) with r = 10^(-A/20): the epsilon of an attenuation of A dB.
double EpsilonOf(double dB)
{
    const double r = std::pow(10.0, -0.05 * dB);
    return std::sqrt(1.0 / (r * r) - 1.0);
}

// A ripple or an attenuation is only usable when its epsilon is a positive finite
// number: 0 dB (or a value so small or so large that epsilon rounds to 0 or infinity)
// puts poles at infinity and NaN into every later step of a design.
bool IsUsableAttenuation(double dB)
{
    if (!(dB >= 0.0) || !std::isfinite(dB))
        return false;
    const double e = EpsilonOf(dB);
    return e > 0.0 && std::isfinite(e);
}

// The epsilon that puts a Butterworth's -3.01 dB point at 1 rad/s (1 within rounding).
double ButterworthEpsilon()
{
    const double r = std::sqrt(0.5);
    return std::sqrt(1.0 / (r * r) - 1.0);
}

// j * radius * e^(j theta): a Butterworth pole of the given radius.
Complex CirclePole(double radius, double theta)
{
    return ComplexMultiply(Complex(0.0, radius), ComplexExp(Complex(0.0, theta)));
}

// j * cos(theta - j v): a root on the Chebyshev ellipse of v.
Complex EllipseRoot(double theta, double v)
{
    return ComplexMultiply(kI, ComplexCos(Complex(theta, -v)));
}

} // namespace

AnalogPrototype::AnalogPrototype()
    : order(2), kind(Butterworth), form(PlainForm), ripple(3.010299956639812), stopbandAttenuation(60.0),
      gain(0.0), referenceGain(0.0), upperFraction(0.95), lowerFraction(0.05), pairs(1), reals(0),
      poleCount(2), zeroCount(0), redesign(true)
{
    designIfNeeded();
}

void AnalogPrototype::setOrder(int32_t n)
{
    if (n < 1 || n > kMaxOrder || n == order)
        return;
    order = n;
    reals = n % 2;
    pairs = n / 2;
    redesign = true;
}

void AnalogPrototype::setKind(int32_t k)
{
    if (k == kind)
        return;
    kind = k;
    redesign = true;
}

void AnalogPrototype::setForm(int32_t f)
{
    if (f != ShelvingForm)
        return;
    form = ShelvingForm;
    redesign = true;
}

void AnalogPrototype::selectForm(int32_t f)
{
    form = f;
    redesign = true;
}

void AnalogPrototype::setRipple(double dB)
{
    if (!IsUsableAttenuation(dB))
        return;
    ripple = dB;
    redesign = true;
}

void AnalogPrototype::setStopbandAttenuation(double dB)
{
    if (!IsUsableAttenuation(dB))
        return;
    stopbandAttenuation = dB;
    redesign = true;
}

void AnalogPrototype::setGain(double dB)
{
    if (dB == gain)
        return;
    gain = dB;
    redesign = true;
}

void AnalogPrototype::setReferenceGain(double dB)
{
    if (dB == referenceGain)
        return;
    referenceGain = dB;
    redesign = true;
}

void AnalogPrototype::setUpperFraction(double x)
{
    if (!(x > 0.0 && x < 1.0) || x < lowerFraction || x == upperFraction)
        return;
    upperFraction = x;
    redesign = true;
}

void AnalogPrototype::setLowerFraction(double x)
{
    if (!(x > 0.0 && x < 1.0) || !(x < upperFraction))
        return;
    lowerFraction = x;
    redesign = true;
}

void AnalogPrototype::clearRootCounts()
{
    poleCount = 0;
    zeroCount = 0;
}

void AnalogPrototype::designIfNeeded()
{
    if (!redesign)
        return;
    if (kind != Butterworth && kind != ChebyshevI && kind != ChebyshevII)
        return;
    if (form == PlainForm)
        designPlain();
    else if (form == ShelvingForm)
        designShelving();
    else
        return;
    redesign = false;
}

void AnalogPrototype::getRoots(Complex* outPoles, Complex* outZeros)
{
    designIfNeeded();
    for (int32_t i = 0; i < pairs + reals; ++i)
    {
        outPoles[i] = poles[i];
        outZeros[i] = zeros[i];
    }
}

double AnalogPrototype::angle(int32_t i) const
{
    return (2.0 * i + 1.0) * kPi / (2.0 * order);
}

void AnalogPrototype::designPlain()
{
    if (kind == Butterworth)
        designButterworth();
    else if (kind == ChebyshevI)
        designChebyshevI();
    else
        designChebyshevII();
}

void AnalogPrototype::designButterworth()
{
    poleCount = order;
    zeroCount = 0;
    const double radius = std::pow(ButterworthEpsilon(), -1.0 / order);
    for (int32_t i = 0; i < pairs; ++i)
        poles[i] = CirclePole(radius, angle(i));
    if (reals)
        poles[pairs] = Complex(-radius, 0.0);
    for (Complex& zero : zeros)
        zero = kInfinity;
}

void AnalogPrototype::designChebyshevI()
{
    poleCount = order;
    zeroCount = 0;
    const double mu = std::asinh(1.0 / EpsilonOf(ripple)) / order;
    for (int32_t i = 0; i < pairs; ++i)
        poles[i] = EllipseRoot(angle(i), mu);
    if (reals)
        poles[pairs] = Complex(-std::sinh(mu), 0.0);
    for (Complex& zero : zeros)
        zero = kInfinity;
}

void AnalogPrototype::designChebyshevII()
{
    poleCount = order;
    zeroCount = reals ? order - 1 : order;
    const double e = EpsilonOf(stopbandAttenuation);
    const double mu = std::asinh(e) / order;
    const double k = std::cosh(AcoshOrZero(e / ButterworthEpsilon()) / order);
    for (int32_t i = 0; i < pairs; ++i)
    {
        const double theta = angle(i);
        zeros[i] = RealDivideComplex(k, Complex(0.0, std::cos(theta)));
        poles[i] = RealDivideComplex(k, EllipseRoot(theta, mu));
    }
    if (reals)
    {
        poles[pairs] = Complex(-k / std::sinh(mu), 0.0);
        zeros[pairs] = kInfinity;
    }
}

void AnalogPrototype::designShelving()
{
    if (referenceGain == -HUGE_VAL)
    {
        designPlain();
        return;
    }
    if (std::fabs(gain - referenceGain) < 0.001)
    {
        // Flat: no root counts, and the lists are not used.
        clearRootCounts();
        return;
    }
    poleCount = order;
    zeroCount = order;
    const double g = std::pow(10.0, gain / 20.0);
    const double g0 = std::pow(10.0, referenceGain / 20.0);
    if (kind == Butterworth)
        designShelvingButterworth(g, g0);
    else if (kind == ChebyshevI)
        designShelvingChebyshevI(g, g0);
    else
        designShelvingChebyshevII(g, g0);
}

void AnalogPrototype::designShelvingButterworth(double g, double g0)
{
    const double gb = std::sqrt(g * g0);
    const double beta = std::pow((g * g - gb * gb) / (gb * gb - g0 * g0), -1.0 / (2.0 * order));
    const double zeroScale = std::pow(g / g0, 1.0 / order);
    for (int32_t i = 0; i < pairs; ++i)
    {
        poles[i] = CirclePole(beta, angle(i));
        zeros[i] = ComplexScale(poles[i], zeroScale);
    }
    if (reals)
    {
        poles[pairs] = Complex(-beta, 0.0);
        zeros[pairs] = Complex(-beta * zeroScale, 0.0);
    }
}

void AnalogPrototype::designShelvingChebyshevI(double g, double g0)
{
    const double n = order;
    const double gb = std::pow(10.0, (upperFraction * gain + referenceGain) / 20.0);
    const double eps = std::sqrt((g * g - gb * gb) / (gb * gb - g0 * g0));
    const double q = std::sqrt(1.0 + 1.0 / (eps * eps));
    const double vp = std::log(std::pow(1.0 / eps + q, 1.0 / n));
    const double vz = std::log(std::pow(g / eps + gb * q, 1.0 / n) / std::pow(g0, 1.0 / n));
    const double x = (1.0 / eps) * std::sqrt((g * g - g * g0) / (g * g0 - g0 * g0));
    const double c = 1.0 / std::cosh(AcoshOrZero(x) / n);
    for (int32_t i = 0; i < pairs; ++i)
    {
        const double theta = angle(i);
        poles[i] = ComplexMultiply(Complex(0.0, c), ComplexCos(Complex(theta, -vp)));
        zeros[i] = ComplexMultiply(Complex(0.0, c), ComplexCos(Complex(theta, -vz)));
    }
    if (reals)
    {
        poles[pairs] = Complex(-c * std::sinh(vp), 0.0);
        zeros[pairs] = Complex(-c * std::sinh(vz), 0.0);
    }
}

void AnalogPrototype::designShelvingChebyshevII(double g, double g0)
{
    const double n = order;
    const double gb = std::pow(10.0, (lowerFraction * gain + referenceGain) / 20.0);
    const double eps = std::sqrt((g * g - gb * gb) / (gb * gb - g0 * g0));
    const double q = std::sqrt(1.0 + eps * eps);
    const double vp = std::log(std::pow(q + eps, 1.0 / n));
    const double vz = std::log(std::pow(eps * g0 + gb * q, 1.0 / n) / std::pow(g, 1.0 / n));
    const double x = eps / std::sqrt((g * g - g * g0) / (g * g0 - g0 * g0));
    const double c = std::cosh(AcoshOrZero(x) / n);
    for (int32_t i = 0; i < pairs; ++i)
    {
        const double theta = angle(i);
        poles[i] = RealDivideComplex(c, EllipseRoot(theta, vp));
        zeros[i] = RealDivideComplex(c, EllipseRoot(theta, vz));
    }
    if (reals)
    {
        poles[pairs] = Complex(-c / std::sinh(vp), 0.0);
        zeros[pairs] = Complex(-c / std::sinh(vz), 0.0);
    }
}

Complex AnalogPrototype::product(const Complex* roots, int32_t count, Complex s) const
{
    Complex result(1.0, 0.0);
    if (count % 2 != 0)
        result = s - roots[pairs + reals - 1];
    for (int32_t i = 0; i < count / 2; ++i)
        result = result * ((s - roots[i]) * (s - ComplexConjugate(roots[i])));
    return result;
}

Complex AnalogPrototype::evaluate(Complex s) const
{
    return ComplexDivide(product(zeros, zeroCount, s), product(poles, poleCount, s));
}

double AnalogPrototype::magnitudeAt(double omega) const
{
    return ComplexMagnitude(evaluate(Complex(0.0, omega)));
}

double AnalogPrototype::frequencyForMagnitude(double target, double lo, double hi) const
{
    while (hi - lo > 0.0001)
    {
        const double mid = (lo + hi) / 2.0;
        if (magnitudeAt(mid) > target)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2.0;
}

double AnalogPrototype::estimateButterworthOrder(double ap, double wp, double ws, double as)
{
    return std::log(EpsilonOf(as) / EpsilonOf(ap)) / std::log(ws / wp);
}

double AnalogPrototype::estimateChebyshevOrder(double ap, double wp, double ws, double as)
{
    return AcoshOrZero(EpsilonOf(as) / EpsilonOf(ap)) / AcoshOrZero(ws / wp);
}

} // namespace DSP
