#!/usr/bin/env python3
"""Time against size for TLongInteger and GMP, from the benchmark's JSON.

Reads the output of

    vantorel_bench --benchmark_filter='BM_(Multiply|Divide|ToString10|FromString10)(_Gmp)?/' \
        --benchmark_repetitions=3 --benchmark_format=json > docs/growth.json

takes the least CPU time of the repetitions of every row, and writes an SVG
with one log-log panel per operation (time against operand bits, ours and
GMP's), and a Markdown table of the same figures with the ratio.

    python3 docs/plot_growth.py docs/growth.json docs/growth.svg docs/growth.md

Python 3 standard library only.
"""
import json
import math
import sys

OPERATIONS = [
    ("Multiply", "Multiply, n x n bits", "mpz_mul"),
    ("Divide", "Divide, 2n by n bits", "mpz_tdiv_q"),
    ("ToString10", "ToString10, n bits", "mpz_get_str"),
    ("FromString10", "FromString10, n bits", "mpz_set_str"),
]
UNIT_TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def least_times(path):
    """{(operation, is_gmp): {bits: least CPU time in microseconds}}"""
    with open(path) as f:
        data = json.load(f)
    table = {}
    for row in data["benchmarks"]:
        if row.get("run_type", "iteration") != "iteration":
            continue
        name, _, arg = row["run_name"].partition("/")
        if not name.startswith("BM_") or not arg.isdigit():
            continue
        op = name[3:]
        gmp = op.endswith("_Gmp")
        if gmp:
            op = op[: -len("_Gmp")]
        us = row["cpu_time"] * UNIT_TO_US[row["time_unit"]]
        cell = table.setdefault((op, gmp), {})
        bits = int(arg)
        cell[bits] = min(us, cell.get(bits, math.inf))
    return table


def fmt_time(us):
    if us >= 1000:
        return "%.3g ms" % (us / 1000)
    return "%.3g µs" % us


def svg(table, out):
    width, height = 980, 760
    pw, ph = 400, 270  # plot area of one panel
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
        'font-family="sans-serif" font-size="12">' % (width, height),
        '<rect width="100%" height="100%" fill="white"/>',
        '<text x="%d" y="24" font-size="16" text-anchor="middle">'
        "TLongInteger and GMP: least CPU time against operand size (log-log)</text>" % (width // 2),
    ]
    colours = {False: "#c0392b", True: "#2c3e50"}
    for index, (op, title, gmp_name) in enumerate(OPERATIONS):
        ox = 70 + (index % 2) * (pw + 90)
        oy = 60 + (index // 2) * (ph + 90)
        ours = table.get((op, False), {})
        theirs = table.get((op, True), {})
        points = list(ours.items()) + list(theirs.items())
        if not points:
            continue
        xs = [math.log10(b) for b, _ in points]
        ys = [math.log10(t) for _, t in points]
        x0, x1 = math.floor(min(xs)), math.ceil(max(xs))
        y0, y1 = math.floor(min(ys)), math.ceil(max(ys))
        if x1 == x0:
            x1 += 1
        if y1 == y0:
            y1 += 1

        def px(v):
            return ox + (math.log10(v) - x0) / (x1 - x0) * pw

        def py(v):
            return oy + ph - (math.log10(v) - y0) / (y1 - y0) * ph

        parts.append(
            '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#888"/>'
            % (ox, oy, pw, ph)
        )
        parts.append(
            '<text x="%d" y="%d" font-size="14" text-anchor="middle">%s</text>'
            % (ox + pw // 2, oy - 10, title)
        )
        for e in range(x0, x1 + 1):
            x = ox + (e - x0) / (x1 - x0) * pw
            parts.append(
                '<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#eee"/>' % (x, oy, x, oy + ph)
            )
            parts.append(
                '<text x="%.1f" y="%d" text-anchor="middle">10<tspan dy="-5" font-size="9">%d'
                "</tspan></text>" % (x, oy + ph + 16, e)
            )
        for e in range(y0, y1 + 1):
            y = oy + ph - (e - y0) / (y1 - y0) * ph
            parts.append(
                '<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#eee"/>' % (ox, y, ox + pw, y)
            )
            parts.append(
                '<text x="%d" y="%.1f" text-anchor="end">10<tspan dy="-5" font-size="9">%d'
                "</tspan></text>" % (ox - 6, y + 4, e)
            )
        parts.append(
            '<text x="%d" y="%d" text-anchor="middle">bits</text>' % (ox + pw // 2, oy + ph + 34)
        )
        parts.append(
            '<text x="%d" y="%d" text-anchor="middle" transform="rotate(-90 %d %d)">µs</text>'
            % (ox - 40, oy + ph // 2, ox - 40, oy + ph // 2)
        )
        for gmp, series in ((False, ours), (True, theirs)):
            if not series:
                continue
            pts = " ".join("%.1f,%.1f" % (px(b), py(t)) for b, t in sorted(series.items()))
            parts.append(
                '<polyline points="%s" fill="none" stroke="%s" stroke-width="2"%s/>'
                % (pts, colours[gmp], ' stroke-dasharray="6 4"' if gmp else "")
            )
            for b, t in sorted(series.items()):
                parts.append(
                    '<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (px(b), py(t), colours[gmp])
                )
        legend = [("TLongInteger", False), ("GMP " + gmp_name, True)]
        for i, (label, gmp) in enumerate(legend):
            ly = oy + 16 + 16 * i
            parts.append(
                '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="2"%s/>'
                % (ox + 10, ly - 4, ox + 34, ly - 4, colours[gmp],
                   ' stroke-dasharray="6 4"' if gmp else "")
            )
            parts.append('<text x="%d" y="%d">%s</text>' % (ox + 40, ly, label))
    parts.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(parts) + "\n")


def markdown(table, out):
    lines = ["| Operation | Bits | `TLongInteger` | GMP | Ratio |", "|---|---|---|---|---|"]
    for op, title, gmp_name in OPERATIONS:
        ours = table.get((op, False), {})
        theirs = table.get((op, True), {})
        for bits in sorted(ours):
            if bits not in theirs:
                continue
            lines.append(
                "| `%s` | %s | %s | %s (`%s`) | %.2f× |"
                % (op, "{:,}".format(bits), fmt_time(ours[bits]), fmt_time(theirs[bits]),
                   gmp_name, ours[bits] / theirs[bits])
            )
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    table = least_times(argv[1])
    svg(table, argv[2])
    markdown(table, argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
