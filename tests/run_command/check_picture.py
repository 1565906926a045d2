#!/usr/bin/python3
"""check_picture.py PNG WIDTH HEIGHT: the picture is WIDTH x HEIGHT and shows
the pinwheel (examples/check_examples.py's check), and that check rejects a
picture of the clear colour alone."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'examples'))
sys.path.insert(0, os.path.join(here, '..'))
import check_examples  # noqa: E402
import xsession  # noqa: E402

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
try:
    image = xsession.pictures.read(path)
except xsession.pictures.PictureError as error:
    sys.exit('FAIL %s' % error)
if (image.width, image.height) != (width, height):
    sys.exit('FAIL %s is %dx%d' % (path, image.width, image.height))
try:
    check_examples.check_pinwheel(image)
except xsession.CheckFailed as error:
    sys.exit('FAIL %s: %s' % (path, error))
try:
    check_examples.check_pinwheel(xsession.Picture.filled(width, height, xsession.CLEAR))
except xsession.CheckFailed:
    pass
else:
    sys.exit('FAIL the pinwheel check accepts an empty window')
print('ok   %s shows the pinwheel' % path)
