#!/usr/bin/python3
"""Reference values for the complex-number helpers, from Python's cmath.

Prints one case a line:

    <function> <argument>... = <kind> <result>...

Numbers are written with float.hex() so they travel exactly. Kinds:
  ok        the result is the plain mathematical value, to compare within a
            small relative tolerance;
  infinite  the mathematical result is infinite (a zero denominator);
  zerodiv   a complex division by exactly zero came up on the way;
  overflow  the result does not fit a double (Python gave inf or raised);
  snap      ok, but the point lies next to the imaginary axis, where the
            helpers' arctangent answers 0 or a quarter turn exactly;
  cut       ok, but the point lies on the negative real axis with a
            negative zero imaginary part, where cmath says -pi.

Functions, with the reference formula:
  ComplexToPolar re im          abs(z), phase(z)
  PolarToComplex mag ang        rect(mag, ang)
  ComplexAdd/Subtract/Multiply/Divide  are ai br bi
  GammaToImpedance gr gi zr zi  z0 (1 + g) / (1 - g)
  ImpedanceToGamma zr zi z0r z0i   n = z / z0, (n - 1) / (n + 1)
  RadiansToDegrees x, DegreesToRadians x
  PolarDegreesToRadians mag deg
  GammaToSwr g                  (1 + g) / (1 - g)
  Atan2 x y                     atan2(y, x): the helper takes x first

Usage: complex_reference.py [--seed N] [--count N]   (runs by hand too)
"""

import argparse
import cmath
import math
import random

THRESHOLD = 1e-7  # the helpers' imaginary-axis band, a documented departure


def h(x):
    return float(x).hex()


def finite(*values):
    return all(math.isfinite(v) for v in values)


def emit(out, name, args, kind, results=()):
    out.append("%s %s = %s %s" % (name, " ".join(h(a) for a in args), kind,
                                  " ".join(h(r) for r in results)))


def angle_kind(x, y):
    if abs(x) < THRESHOLD:
        if x != 0.0 or abs(y) < THRESHOLD:
            return "snap"
        # exactly on the imaginary axis: cmath's quarter turn agrees
        return "ok"
    if x < 0.0 and y == 0.0 and math.copysign(1.0, y) < 0.0:
        return "cut"
    return "ok"


def result(out, name, args, compute, on_zero="zerodiv"):
    """Emits compute()'s value, complex or real; a ZeroDivisionError
    becomes on_zero."""
    try:
        v = compute()
    except ZeroDivisionError:
        emit(out, name, args, on_zero)
        return
    except (OverflowError, ValueError):
        emit(out, name, args, "overflow")
        return
    parts = (v.real, v.imag) if isinstance(v, complex) else (v,)
    if finite(*parts):
        emit(out, name, args, "ok", parts)
    else:
        emit(out, name, args, "overflow")


def to_polar(out, re, im):
    z = complex(re, im)
    mag = abs(z)
    if not finite(mag):
        emit(out, "ComplexToPolar", (re, im), "overflow")
        return
    emit(out, "ComplexToPolar", (re, im), angle_kind(re, im), (mag, cmath.phase(z)))


def atan2(out, x, y):
    emit(out, "Atan2", (x, y), angle_kind(x, y), (math.atan2(y, x),))


def gamma_to_impedance(out, g, z0):
    result(out, "GammaToImpedance", (g.real, g.imag, z0.real, z0.imag),
           lambda: z0 * (1 + g) / (1 - g), on_zero="infinite")


def impedance_to_gamma(out, z, z0):
    args = (z.real, z.imag, z0.real, z0.imag)
    try:
        n = z / z0
    except ZeroDivisionError:
        emit(out, "ImpedanceToGamma", args, "zerodiv")
        return
    try:
        g = (n - 1) / (n + 1)
    except ZeroDivisionError:
        emit(out, "ImpedanceToGamma", args, "infinite")
        return
    emit(out, "ImpedanceToGamma", args, "ok", (g.real, g.imag))


def part(rng):
    """A real part: zero, or a signed magnitude spread over 1e-100..1e100,
    where every intermediate of the helpers stays a normal double."""
    r = rng.random()
    if r < 0.08:
        return 0.0
    sign = -1.0 if rng.random() < 0.5 else 1.0
    if r < 0.5:
        return sign * rng.uniform(0.0, 3.0)
    return sign * 10.0 ** rng.uniform(-100.0, 100.0)


def gamma_point(rng):
    """A reflection coefficient inside, on or outside the unit circle."""
    r = rng.random()
    if r < 0.25:
        mag = 1.0
    elif r < 0.65:
        mag = rng.uniform(0.0, 1.0)
    else:
        mag = rng.uniform(1.0, 3.0)
    return cmath.rect(mag, rng.uniform(-math.pi, math.pi))


def boundary(out):
    # The axes, the unit circle's compass points, tiny and huge parts.
    axis = [(1.0, 0.0), (-1.0, 0.0), (0.0, 1.0), (0.0, -1.0), (0.0, 0.0), (-1.0, -0.0),
            (2.5, 0.0), (-2.5, 0.0), (0.0, 2.5), (0.0, -2.5),
            (1e-9, 1e-9), (5e-8, 1.0), (-5e-8, -1.0), (1e-7, 1e-7), (-1e-7, 1.0),
            (1e-100, 1e100), (1e100, 1e-100), (-1e100, 1e100), (1e150, -1e150),
            (3.0, 4.0), (-3.0, -4.0), (-1.0, -1e-6), (-1.0, 1e-6)]
    for x, y in axis:
        to_polar(out, x, y)
        atan2(out, x, y)
    for mag, ang in [(1.0, 0.0), (1.0, math.pi), (0.5, math.pi / 2), (2.0, -math.pi / 2),
                     (1e100, 1.0), (1e-100, -1.0), (1.0, 1e10), (0.0, 3.0), (-0.5, 0.25)]:
        result(out, "PolarToComplex", (mag, ang), lambda: cmath.rect(mag, ang))
    z0 = complex(50.0, 0.0)
    for g in [0j, 1 + 0j, -1 + 0j, 1j, -1j, 0.5j, complex(1.0, 1e-9), complex(1.0 - 1e-12, 0.0),
              complex(0.6, 0.8), complex(0.6, -0.8), complex(-0.6, 0.8), complex(2.0, 0.0),
              complex(1e100, -1e100), complex(1e-100, 0.0)]:
        gamma_to_impedance(out, g, z0)
    for z in [50 + 0j, 100 + 0j, -50 + 0j, 0j, 25 + 25j, 30 + 40j, complex(0.0, -50.0),
              complex(1e100, 0.0), complex(1e-100, 1e-100)]:
        impedance_to_gamma(out, z, z0)
    impedance_to_gamma(out, complex(75.0, 5.0), 0j)
    impedance_to_gamma(out, 0j, 0j)
    for g in [0.0, 0.5, 1.0, 2.0, -1.0, 1.0 - 1e-15, 1.0 + 1e-15, 0.999999, 1e100, -1e100]:
        result(out, "GammaToSwr", (g,), lambda: (1 + g) / (1 - g), on_zero="infinite")
    for x in [0.0, math.pi, -math.pi, 1.0, 1e300, 1e307, -1e-300]:
        result(out, "RadiansToDegrees", (x,), lambda: math.degrees(x))
    for x in [0.0, 180.0, -90.0, 360.0, 1e300, 1e-300]:
        result(out, "DegreesToRadians", (x,), lambda: math.radians(x))
    for a, b in [((1e308, 0.0), (1e308, 0.0)), ((-1e308, 1.0), (-1e308, 1.0))]:
        result(out, "ComplexAdd", a + b, lambda: complex(*a) + complex(*b))
    for a, b in [((1e200, 0.0), (1e200, 0.0)), ((1e-200, 1e-200), (1e-200, 1e-200)),
                 ((0.0, 1.0), (0.0, 1.0)), ((3.0, -2.0), (0.0, 0.0))]:
        result(out, "ComplexMultiply", a + b, lambda: complex(*a) * complex(*b))
    for a, b in [((1.0, 2.0), (0.0, 0.0)), ((0.0, 0.0), (0.0, 0.0)), ((1.0, 0.0), (0.0, 1.0)),
                 ((1e100, 1e100), (1e-100, 0.0)), ((1e-100, 0.0), (1e100, 1e100))]:
        result(out, "ComplexDivide", a + b, lambda: complex(*a) / complex(*b))


def randomised(out, rng, count):
    z0s = [complex(50.0, 0.0)] * 3 + [complex(75.0, 0.0), complex(50.0, 10.0), complex(1.0, -1.0)]
    for _ in range(count):
        x, y = part(rng), part(rng)
        to_polar(out, x, y)
        atan2(out, x, y)
        a = complex(part(rng), part(rng))
        b = complex(part(rng), part(rng))
        args = (a.real, a.imag, b.real, b.imag)
        result(out, "ComplexAdd", args, lambda: a + b)
        result(out, "ComplexSubtract", args, lambda: a - b)
        result(out, "ComplexMultiply", args, lambda: a * b)
        result(out, "ComplexDivide", args, lambda: a / b)
        mag = rng.choice([rng.uniform(0.0, 3.0), 10.0 ** rng.uniform(-100.0, 100.0)])
        ang = rng.uniform(-4.0 * math.pi, 4.0 * math.pi)
        result(out, "PolarToComplex", (mag, ang), lambda: cmath.rect(mag, ang))
        deg = rng.uniform(-720.0, 720.0)
        emit(out, "PolarDegreesToRadians", (mag, deg), "ok", (mag, math.radians(deg)))
        rad = rng.uniform(-10.0, 10.0)
        result(out, "RadiansToDegrees", (rad,), lambda: math.degrees(rad))
        result(out, "DegreesToRadians", (deg,), lambda: math.radians(deg))
        g = gamma_point(rng)
        z0 = rng.choice(z0s)
        gamma_to_impedance(out, g, z0)
        m = rng.choice([rng.uniform(0.0, 3.0), 1.0 + rng.choice([-1.0, 1.0]) * 10.0 ** rng.uniform(-15.0, -1.0)])
        result(out, "GammaToSwr", (m,), lambda: (1 + m) / (1 - m), on_zero="infinite")
        z = complex(rng.uniform(-500.0, 500.0), rng.uniform(-500.0, 500.0))
        impedance_to_gamma(out, z, z0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=31415)
    parser.add_argument("--count", type=int, default=300)
    args = parser.parse_args()
    out = []
    boundary(out)
    randomised(out, random.Random(args.seed), args.count)
    print("\n".join(out))


if __name__ == "__main__":
    main()
