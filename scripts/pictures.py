"""Pictures as the checks read them: RGB, 8 bits a channel, rows from the top,
read and written with Pillow (Debian's python3-pil).

The screenshots of the X server (PPM from `import`), the browser's canvas
(PNG), the gallery's pages (PNG) and the reference pictures (PPM) all come in
through read() or decode(), so every check looks at the same kind of picture.
Callers put this folder on sys.path (scripts/ holds no installed package).
"""

import io

try:
    from PIL import Image as _pil
except ImportError:  # a Python without Debian's packages (a pyenv shim, say)
    raise SystemExit("pictures.py needs Pillow: run with /usr/bin/python3 after "
                     "scripts/setup.sh test (or web), which installs python3-pil")


class PictureError(ValueError):
    """A file or blob that is not a picture Pillow can read."""


class Picture:
    """An RGB picture: width, height and data, 3 bytes a pixel, rows from the top.
    mode is the layout the picture was read from ("RGB", "RGBA", ...)."""

    def __init__(self, width, height, data, mode="RGB"):
        self.width, self.height, self.data, self.mode = width, height, bytes(data), mode

    def pixel(self, x, y):
        """(r, g, b) of the pixel x from the left, y from the top."""
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        rows = [self.data[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + w)]
                for r in range(h)]
        return Picture(w, h, b"".join(rows))

    def upside_down(self):
        stride = 3 * self.width
        return Picture(self.width, self.height, b"".join(
            self.data[y * stride:(y + 1) * stride] for y in reversed(range(self.height))))

    def save(self, path):
        """Writes the picture; the format follows the name (.png, .ppm, ...)."""
        _pil.frombytes("RGB", (self.width, self.height), self.data).save(path)

    def __eq__(self, other):
        return (self.width, self.height, self.data) == (other.width, other.height, other.data)

    @staticmethod
    def filled(width, height, colour):
        return Picture(width, height, bytes(colour) * (width * height))


def decode(blob, what="picture"):
    """The picture in blob (PNG, PPM or anything else Pillow reads)."""
    try:
        # verify() reads every chunk and checks its CRC, image data included,
        # which loading alone skips; it leaves the image unusable, so the
        # pixels come from a second reading.
        _pil.open(io.BytesIO(blob)).verify()
        image = _pil.open(io.BytesIO(blob))
        rgb = image.convert("RGB")  # an alpha channel is dropped, not blended
    except _pil.UnidentifiedImageError:
        raise PictureError("%s: not a picture" % what) from None
    except Exception as error:  # Pillow raises several kinds for a broken file
        raise PictureError("%s: %s" % (what, error)) from None
    return Picture(rgb.width, rgb.height, rgb.tobytes(), image.mode)


def read(path):
    """The picture in the file at path."""
    try:
        with open(path, "rb") as f:
            blob = f.read()
    except OSError as error:
        raise PictureError("%s: %s" % (path, error.strerror)) from None
    return decode(blob, path)


def animation_frames(path):
    """Every frame of an animation (a GIF) as it is shown: each drawn over
    what the frames before it left, as a browser composes them."""
    try:
        with _pil.open(path) as animation:
            frames = []
            for index in range(getattr(animation, "n_frames", 1)):
                animation.seek(index)
                rgb = animation.convert("RGB")
                frames.append(Picture(rgb.width, rgb.height, rgb.tobytes(), animation.mode))
    except (OSError, EOFError, SyntaxError, ValueError) as error:
        raise PictureError("%s: %s" % (path, error)) from None
    return frames


def frame_durations(path):
    """How long each frame of an animation (a GIF) is shown, in milliseconds."""
    try:
        with _pil.open(path) as animation:
            durations = []
            for index in range(getattr(animation, "n_frames", 1)):
                animation.seek(index)
                durations.append(animation.info["duration"])
    except (OSError, KeyError, EOFError, SyntaxError) as error:
        raise PictureError("%s: %s" % (path, error)) from None
    return durations
