#!/usr/bin/python3
"""check_shots.py NAME=PNG...: each screenshot the run command saved shows
its example. The examples' own checks (examples/check_examples.py) judge
those that stand still; of those that move with the time, what stays put is
checked: the sun in the middle, the plot's numbers and title with no viewer
axes, the game's basket where it starts and its score, the robot arm's
shoulder on its base, the fountain's sky and drops, the globe's map at some
turn, the lit model's band where its bounds frame it. Each check must also
reject an empty window and every other example's screenshot, so a picture
of the wrong window, or of none, fails."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'examples'))
import check_examples as ex  # noqa: E402
from check_examples import h, pictures  # noqa: E402


def check_solar_system(image):
    ex.colour_at(image, 0, -40, ex.SOLAR_SUN, 'the sun')
    ex.at_least(image, (5, 5, 20), 100000, 'the dark sky', tolerance=2)


def check_function_plot(image):
    for i in range(0, 11, 2):
        tick = ex.column(ex.plot_x(i))
        ink = ex.ink_extent(image, ex.INK, (tick - 20, ex.row(ex.PLOT_BOTTOM - 10), tick + 20,
                                            ex.row(ex.PLOT_BOTTOM - 32)))
        h.check(ink and abs((ink[0] + ink[1]) / 2.0 - tick) <= 2, 'no number %d under its tick' % i)
    title = ex.ink_extent(image, ex.INK, (120, ex.row(ex.PLOT_TOP + 70), 520, ex.row(ex.PLOT_TOP + 30)))
    h.check(title and abs(title[0] + title[1] - 640) <= 4, 'no title centred: %s' % (title,))
    h.check(h.count_near(image, h.GREY, None, 0) == 0, 'the viewer drew its grey axes')


def check_catch_game(image):
    basket = ex.ink_extent(image, ex.BASKET, ex.world_box(-290, -170, 290, -180))
    h.check(basket and abs(basket[0] + basket[1] - 640) <= 4, 'no basket in the middle: %s' % (basket,))
    ex.at_least(image, (26, 77, 153), 50, 'the score', ex.SCORE_BOX, tolerance=20)


def check_robot_arm(image):
    # The shoulder stays where the base holds it, whatever the angles.
    shoulder = ex.around(image, (0, -155, 0))
    h.check(ex.is_gold(shoulder), 'no gold shoulder on the base: %s' % (shoulder,))
    ex.at_least(image, (230, 230, 250), 100000, 'the lavender background', tolerance=2)


def check_fountain(image):
    ex.at_least(image, (0, 0, 128), 100000, 'the navy sky', tolerance=2)
    drops = sum(1 for y in range(image.height) for x in range(image.width) if ex.is_drop(image.pixel(x, y)))
    h.check(drops >= 500, 'only %d pixels of drops' % drops)


def check_globe(image):
    # Whatever its turn, the map fits the globe at some turn as a recorded frame does.
    error, turn = ex.best_globe_turn(image)
    h.check(error <= 12, 'no turn of the map fits the globe: the median point is %d off at best' % error)
    h.check(ex.near(image.pixel(20, 20), (5, 5, 20)), 'the sky is %s' % (image.pixel(20, 20),))


def check_lit_model(image):
    # The blue band where the bounds frame it, whatever the turn, and red fins and nose.
    top, bottom = ex.framed(ex.BAND[1]), ex.framed(ex.BAND[0])
    rows = [y for y in range(image.height) if ex.is_blue(image.pixel(320, y))]
    h.check(rows and abs(min(rows) - top) <= 3 and abs(max(rows) - bottom) <= 3,
            'the blue band is at rows %s, not from %.0f to %.0f' % (rows[:1] + rows[-1:], top, bottom))
    reds = sum(1 for y in range(0, image.height, 2) for x in range(0, image.width, 2) if ex.is_red(image.pixel(x, y)))
    h.check(reds > 500, 'only %d red pixels' % reds)


CHECKS = dict({name: scene[0] for name, scene in ex.SCENES.items() if name != 'consumer'},
              solar_system=check_solar_system, function_plot=check_function_plot, catch_game=check_catch_game,
              robot_arm=check_robot_arm, fountain=check_fountain, globe=check_globe, lit_model=check_lit_model)


def main(args):
    shots = dict(arg.split('=', 1) for arg in args)
    missing = sorted(set(shots) - set(CHECKS))
    if missing:
        sys.exit('FAIL no check for %s: add one to %s' % (', '.join(missing), __file__))
    images = {name: pictures.read(path) for name, path in shots.items()}
    failed = False
    for name, image in sorted(images.items()):
        try:
            CHECKS[name](image)
        except h.CheckFailed as error:
            print('FAIL %s (%s): %s' % (name, shots[name], error))
            failed = True
            continue
        # Negative controls: an empty window and the other examples' screenshots.
        wrong = [('an empty window', h.Picture.filled(image.width, image.height, h.CLEAR))]
        wrong += [("%s's screenshot" % other, images[other]) for other in sorted(images) if other != name]
        for label, picture in wrong:
            if h.passes(CHECKS[name], picture):
                print('FAIL the check of %s accepts %s' % (name, label))
                failed = True
        print('ok   %s: its screenshot shows it; %d wrong pictures rejected' % (name, len(wrong)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
