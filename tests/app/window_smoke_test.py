"""The program in a real X window: it opens, animates, takes a click, and
ends with exit code 0 on a normal close request."""
import subprocess
import sys
import time

from Xlib import X, display, protocol

CAPTION = "The Fizeau Experiment & How Fresnel Dragging works on the microscopic level"
BLUE, WHITE = (0, 0, 255), (255, 255, 255)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def find_window(process, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if process.poll() is not None:
            fail(f"the program ended early with exit code {process.returncode}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^The Fizeau Experiment"],
                               capture_output=True, text=True)
        if found.stdout.split():
            return int(found.stdout.split()[0])
        time.sleep(0.1)
    fail("no window with the program's caption appeared")


def pixels(x_display, window, x, y, width, height):
    """The window's pixels in the rectangle as rows of (r, g, b)."""
    image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    bpp = len(data) // (width * height)
    rows = []
    for row in range(height):
        line = []
        for col in range(width):
            i = (row * width + col) * bpp
            b, g, r = data[i], data[i + 1], data[i + 2]
            line.append((r, g, b))
        rows.append(line)
    return rows


def check_view(rows, name):
    flat = [p for line in rows for p in line]
    white = sum(p == WHITE for p in flat) / len(flat)
    if white < 0.9:
        fail(f"{name}: only {white:.0%} of the view is white")
    molecule_rows = [i for i, line in enumerate(rows) if sum(p == BLUE for p in line) >= 10]
    if not molecule_rows or min(molecule_rows) < 38 or max(molecule_rows) > 48:
        fail(f"{name}: no row of blue molecules across its middle (rows with blue: {molecule_rows})")


def icon_sizes(x_display, window):
    """The (width, height) of each picture in the window's _NET_WM_ICON."""
    found = window.get_full_property(x_display.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    values = found.value if found is not None else []
    sizes, i = [], 0
    while i + 1 < len(values):
        sizes.append((values[i], values[i + 1]))
        i += 2 + values[i] * values[i + 1]
    return sizes


def main():
    program = sys.argv[1]
    process = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        window_id = find_window(process)
        x_display = display.Display()
        window = x_display.create_resource_object("window", window_id)
        if window.get_wm_name() != CAPTION:
            fail(f"caption is {window.get_wm_name()!r}")
        sizes = icon_sizes(x_display, window)
        if (16, 16) not in sizes or (256, 256) not in sizes:
            fail(f"the window's icon has the sizes {sizes}, not 16 x 16 to 256 x 256")
        geometry = window.get_geometry()
        if (geometry.width, geometry.height) != (930, 316):
            fail(f"client area is {geometry.width} x {geometry.height}, not 930 x 316")
        time.sleep(0.5)

        # Views: group box at (1, 21); upper view at (2, 35), lower at (2, 139), 918 x 86.
        check_view(pixels(x_display, window, 1, 56, 918, 86), "upper view")
        check_view(pixels(x_display, window, 1, 160, 918, 86), "lower view")

        # One click on the water-speed edit's up arrow changes its text.
        edit_x, edit_y = 1 + 796, 21 + 243
        before = pixels(x_display, window, edit_x, edit_y, 40, 22)
        subprocess.run(["xdotool", "mousemove", "--window", str(window_id), str(edit_x + 50), str(edit_y + 5),
                        "click", "1"], check=True)
        changed = False
        deadline = time.time() + 3
        while time.time() < deadline and not changed:
            time.sleep(0.1)
            changed = pixels(x_display, window, edit_x, edit_y, 40, 22) != before
        if not changed:
            fail("a click on the water-speed edit's up arrow did not change its text")

        # A normal close request, as a window manager sends it.
        protocols = x_display.intern_atom("WM_PROTOCOLS")
        delete = x_display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        x_display.flush()
        try:
            code = process.wait(timeout=2)
        except subprocess.TimeoutExpired:
            fail("the program was still running 2 s after the close request")
        if code != 0:
            fail(f"exit code {code} after a close request; stderr: {process.stderr.read()[:500]!r}")
        print("window smoke test: opened, animated, took a click, closed with exit code 0")
    finally:
        if process.poll() is None:
            process.kill()


main()
