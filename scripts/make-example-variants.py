#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the example variants of examples/variants/ from their stated data.

Every branch has the same steel, a teaching curve B(H) = 1.4 T * tanh(H /
300 A/m) + 0.00005 T m/A * H (marked "учебный пример" in each file: a smooth
knee near the values of a mild electrical steel that keeps rising slowly
past it, not a measured table), and its own
geometry: the steel's mean length l and cross-section S, and the air gap d.
Then Um = H * l, flux = B * S, and Rm0 = d / (mu0 * S), rounded to what the
entry field takes (Rm0 / 100000 in at most five characters).
Run from the repository's root: python3 scripts/make-example-variants.py
"""
import math
import pathlib

MU0 = 4e-7 * math.pi
FIELDS = [0, 50, 100, 150, 200, 300, 400, 600, 800, 1200, 2000, 4000]  # H, A/m

# id, title, [(IW A, l m, S cm^2, gap mm)] x 3
VARIANTS = [
    ("v01", "Вариант 1", [(800, 0.40, 4, 0.5), (500, 0.30, 4, 0.4), (0, 0.40, 6, 0.6)]),
    ("v02", "Вариант 2", [(1200, 0.50, 5, 0.6), (-400, 0.30, 4, 0.3), (900, 0.40, 6, 0.5)]),
    ("v03", "Вариант 3", [(600, 0.35, 3, 0.4), (900, 0.45, 5, 0.5), (-200, 0.25, 4, 0.3)]),
    ("v04", "Вариант 4", [(1500, 0.60, 6, 0.8), (700, 0.40, 4, 0.5), (100, 0.30, 5, 0.4)]),
    ("v05", "Вариант 5", [(1000, 0.45, 4, 0.5), (400, 0.35, 5, 0.4), (-800, 0.40, 6, 0.6)]),
]


def field_text(value):
    """The number in the fewest characters, as a teacher would write it."""
    text = f"{value:.6g}"
    return text


def typed_gap(gap_mm, area_cm2):
    rm0 = gap_mm * 1e-3 / (MU0 * area_cm2 * 1e-4)
    scaled = rm0 / 1e5
    # As many decimals as five characters leave.
    for decimals in range(4, -1, -1):
        text = f"{scaled:.{decimals}f}"
        if len(text) <= 5:
            return rm0, float(text) * 1e5
    raise ValueError("gap too large for the field")


def curve(length_m, area_cm2):
    points = []
    for h in FIELDS:
        b = 1.4 * math.tanh(h / 300) + 5e-5 * h
        um = h * length_m
        flux_mwb = b * area_cm2 * 1e-4 * 1e3
        points.append(f"[{um:g}, {flux_mwb:.4f}]")
    return points


def variant_text(ident, title, branches):
    lines = [
        f"# {title}: учебный пример.",
        "# Сталь всех ветвей: B = 1,4 Тл * th(H / 300 А/м) + 0,00005 Тл·м/А * H, учебная кривая, не справочная.",
        "# Характеристика ветви: Um = H * l, Ф = B * S (мВб); Rm0 = d / (mu0 * S).",
        f'id = "{ident}"',
        f'title = "{title}"',
        "",
    ]
    for number, (iw, length, area, gap) in enumerate(branches, 1):
        exact, rm0 = typed_gap(gap, area)
        lines += [
            f"# Ветвь {number}: l = {length:g} м, S = {area:g} см², d = {gap:g} мм, "
            f"Rm0 = {exact:.0f} 1/Гн, записано {rm0:.0f}",
            "[[branch]]",
            f"iw = {iw}",
            f"rm0 = {rm0:.0f}",
            "curve = [",
        ]
        lines += [f"  {point}," for point in curve(length, area)]
        lines += ["]", ""]
    return "\n".join(lines)


def main():
    folder = pathlib.Path("examples/variants")
    folder.mkdir(parents=True, exist_ok=True)
    for ident, title, branches in VARIANTS:
        (folder / f"{ident}.toml").write_text(variant_text(ident, title, branches), encoding="utf-8")


if __name__ == "__main__":
    main()
