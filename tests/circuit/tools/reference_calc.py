#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reference model of the magnetic-circuit calculation, for working out the
expected cell texts of tests/circuit/*_test.cpp independently of the C++ code.

Every stored value is rounded to single precision with struct; each formula is
evaluated in Python floats (double) and rounded once when stored. The cell
texts follow the table's formats: digits of the exact stored value, 16
significant digits, then rounding half away from zero at the field's decimals.

Usage: edit or add a scenario at the bottom and run `python3 reference_calc.py`.
This is a test tool; the program does not use it.
"""
import math
import struct
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP
from fractions import Fraction


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def f32_neighbours(f):
    bits = struct.unpack('I', struct.pack('f', f))[0]
    out = []
    for b in (bits - 1, bits, bits + 1):
        if 0 <= b < 0xFFFFFFFF:
            v = struct.unpack('f', struct.pack('I', b))[0]
            if math.isfinite(v):
                out.append(v)
    return out


def typed(text):
    """The entry field's reading: sign, digits, point, digits; rounded once."""
    neg = text.startswith('-')
    rest = text[1:] if neg else text
    num = ''
    seen_point = False
    for ch in rest:
        if ch.isdigit():
            num += ch
        elif ch == '.' and not seen_point:
            seen_point = True
            num += ch
        else:
            break
    if not any(ch.isdigit() for ch in num):
        return 0.0
    exact = Fraction(num if not num.endswith('.') else num[:-1] or '0')
    if neg:
        exact = -exact
    guess = f32(float(exact))
    # Rounded once: of the float found through double and its neighbours, the
    # one nearest to the exact decimal.
    return min(f32_neighbours(guess), key=lambda v: abs(Fraction(v) - exact))


def numformat(value, fmt):
    n = fmt.index('.') if '.' in fmt else len(fmt)
    d = len(fmt) - n - 1 if '.' in fmt else 0
    width = len(fmt)
    negative = value < 0 and abs(value) >= 2.0 ** -1022
    mag = Decimal(abs(value))
    if mag == 0 or abs(value) < 2.0 ** -1022:
        mag = Decimal(0)
    elif not (mag == mag.to_integral_value() and mag < Decimal(10) ** 16):
        exp = mag.adjusted()
        mag = mag.scaleb(15 - exp).quantize(Decimal(1), ROUND_HALF_EVEN).scaleb(exp - 15)
    rounded = mag.quantize(Decimal(1).scaleb(-d), ROUND_HALF_UP)
    text = ('-' if negative else '') + format(rounded, 'f')
    int_part = format(rounded, 'f').split('.')[0]
    if len(int_part) > n or len(text) > width:
        raise ValueError('overflow: %r in %s' % (value, fmt))
    return text.rjust(width)


def general_form(value):
    """The overflow's spelling of a value: its 16 significant digits, plain."""
    mag = Decimal(abs(value))
    if not (mag == mag.to_integral_value() and mag < Decimal(10) ** 16):
        exp = mag.adjusted()
        mag = mag.scaleb(15 - exp).quantize(Decimal(1), ROUND_HALF_EVEN).scaleb(exp - 15)
    text = format(mag, 'f')
    if '.' in text:
        text = text.rstrip('0').rstrip('.')
    if text.startswith('0.'):
        text = text[1:]
    assert Decimal('0.1') <= mag < Decimal(10) ** 16, 'exponent form not modelled'
    return ('-' if value < 0 else '') + text


def ladder_text(value, ladder):
    """ladder: (limit, format) steps; the first step whose limit the size is
    below. A value that rounds out of its step's field takes the next step's
    format; one that fits no step is shown as an overflow."""
    step = 0
    while step + 1 < len(ladder) and not abs(value) < ladder[step][0]:
        step += 1
    for fmt in [f for _, f in ladder[step:step + 2]]:
        try:
            return numformat(value, fmt)
        except ValueError:
            pass
    return '%' + general_form(value) + ' '


INF = float('inf')


def shown_voltage(v):
    return ladder_text(v, [(10, '##.###'), (INF, '######')])


def result_voltage(v):
    return ladder_text(v, [(10, '##.###'), (100, '###.##'), (1000, '####.#'), (INF, '#####')])


def result_flux(flux):
    return ladder_text(1000.0 * flux, [(10, '##.##'), (INF, '###.#')])


def error_text(e):
    return numformat(e, '###') if abs(e) <= 99 else ' >99 '


class Calc:
    def __init__(self, cells):
        vals = [typed(t) for t in cells]
        self.mmf = [0, vals[0], vals[2], vals[4]]
        self.gap = [0] + [f32(100000.0 * vals[k]) for k in (1, 3, 5)]
        self.bv = [0.0] * 4
        self.flux = [0.0] * 4
        self.steel = [0.0] * 4
        self.new = [0.0] * 4
        self.err = [0.0] * 4
        self.prev = [0.0] * 4
        self.count = 0
        self.row = 2

    def accumulate(self, i):
        r = self.steel[i] + self.gap[i]
        self.smc = f32(self.mmf[i] / r + self.smc)
        self.sc = f32(1 / r + self.sc)

    def new_voltage(self, i):
        d = self.mmf[i] - self.node
        p = self.steel[i] * d
        s = self.gap[i] + self.steel[i]
        self.new[i] = f32(p / s)

    def error(self, i):
        if self.new[i] == 0:
            return 999.0
        return f32(100 * abs((self.bv[i] - self.new[i]) / self.new[i]))

    def row_one(self, pairs):
        self.smc = self.sc = 0.0
        for i, (um, fl) in enumerate(pairs, 1):
            self.bv[i] = typed(um)
            self.flux[i] = f32(typed(fl) / 1000)
            self.steel[i] = f32(self.bv[i] / self.flux[i])
            self.accumulate(i)
        self.node = f32(self.smc / self.sc)
        for i in (1, 2, 3):
            self.new_voltage(i)
            self.prev[i] = self.error(i)
            self.bv[i] = self.new[i]
        print('seed: node %r new %r errors %r' % (self.node, self.new[1:], self.prev[1:]))

    def shown(self):
        return [shown_voltage(self.bv[i]) for i in (1, 2, 3)]

    def next_row(self, fluxes):
        shown = self.shown()
        self.smc = self.sc = 0.0
        for i, fl in enumerate(fluxes, 1):
            self.flux[i] = f32(typed(fl) / 1000)
            if self.bv[i] != 0:
                assert self.flux[i] != 0
                self.steel[i] = f32(self.bv[i] / self.flux[i])
                assert self.steel[i] >= 0
            self.accumulate(i)
        self.node = f32(self.smc / self.sc)
        for i in (1, 2, 3):
            self.new_voltage(i)
            self.err[i] = self.error(i)
            self.bv[i] = self.new[i]
            if self.prev[i] <= self.err[i]:
                self.count += 1
            self.prev[i] = self.err[i]
        print('row %d shows %r, typed %r, errors %r = %r, count %d' % (
            self.row, shown, fluxes, [error_text(self.err[i]) for i in (1, 2, 3)],
            self.err[1:], self.count))
        self.row += 1

    def result_row(self):
        """Space in the next row's first flux cell."""
        print('result row %d: voltages %r fluxes %r errors %r' % (
            self.row - 1, [result_voltage(self.new[i]) for i in (1, 2, 3)],
            [result_flux(self.flux[i]) for i in (1, 2, 3)],
            [error_text(self.prev[i]) for i in (1, 2, 3)]))


def characteristic(um):
    """The steel curve the tests read fluxes off: flux x 1000 for a magnetic
    voltage, saturating."""
    return 2.4 * um / (150 + abs(um))


def student_flux(shown_text):
    """What a student types for a shown voltage: the curve's flux x 1000 at
    the voltage as shown, in at most five characters."""
    x = characteristic(float(shown_text))
    s = '%.3f' % x
    if abs(x) < 1:
        s = s.replace('0.', '.', 1)
    return s[:5]


def run_by_student(c, rows):
    """rows further table rows, each flux read off the curve."""
    typed_rows = []
    for _ in range(rows):
        fluxes = [student_flux(t) for t in c.shown()]
        typed_rows.append(fluxes)
        c.next_row(fluxes)
    return typed_rows


def scenario(title, cells, voltages, rows, extra=None):
    print('==', title, '==')
    c = Calc(cells)
    pairs = [(u, student_flux(u)) for u in voltages]
    print('row 1 typed', pairs)
    c.row_one(pairs)
    run_by_student(c, rows)
    if extra:
        extra(c)
    return c


def space_after(texts):
    """Space in the next row after these flux cells were confirmed with Enter
    (a rejected value stays stored as well)."""
    def run(c):
        for i, t in enumerate(texts, 1):
            c.flux[i] = f32(typed(t) / 1000)
        c.result_row()
    return run


if __name__ == '__main__':
    scenario('model test: converging circuit, Space in row 3', ['800', '3', '500', '2', '0', '4'],
             ['200', '50', '-150'], 1, lambda c: c.result_row())
    scenario('model test: row 3 after branch 1 taken and branch 2 rejected',
             ['800', '3', '500', '2', '0', '4'], ['200', '50', '-150'], 1,
             space_after(['.887', '-.113']))
    scenario('model test: converging circuit to row 8', ['800', '3', '500', '2', '0', '4'],
             ['200', '50', '-150'], 7)


    def zero_branch(um2, um3):
        print('== model test: branch 1 at 0 A, row 1', um2, um3, '==')
        c = Calc(['100', '2', '800', '3', '500', '2'])
        pairs = [('0', '1'), (um2, student_flux(um2)), (um3, student_flux(um3))]
        print('row 1 typed', pairs)
        c.row_one(pairs)
        for _ in range(7):
            c.next_row(['0'] + [student_flux(t) for t in c.shown()[1:]])

    zero_branch('200', '-150')
    zero_branch('100', '-100')
    scenario('e2e: converging circuit', ['1200', '6', '0', '5', '400', '3'],
             ['250', '-200', '-50'], 4, lambda c: c.result_row())

    # Branch 1's Mmf equals the seed's node voltage (every value exact in
    # binary), so its next voltage is exactly 0 while its secant resistance
    # 10134 / 0.125 = 81072 is not; rows 2 and 3 must go on with that one.
    print('== model test: a computed voltage of exactly 0 keeps the secant resistance ==')
    c = Calc(['100', '.5', '200', '0', '0', '0'])
    c.row_one([('10134', '125'), ('8192', '125'), ('8192', '125')])
    c.next_row(['7', '125', '-250'])
    print('row 3 shows %r, secant resistances %r' % (c.shown(), c.steel[1:]))

    # Exact linear data: the seed gives branch 3 a voltage of -10 that single
    # precision holds as -9.99999428, which rounds out of "##.###".
    print('== model test: a voltage that rounds to -10 ==')
    c = Calc(['1120', '1', '-1100', '1', '-20', '1'])
    c.row_one([('100', '1'), ('100', '1'), ('100', '1')])
    c.next_row(['5.6', '-5.5', '-.1'])
    print('row 2 new voltages %r' % c.new[1:])
    c.result_row()
