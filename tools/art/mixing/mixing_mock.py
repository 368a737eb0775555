"""Mock-ups of the mixing station's states (see mock.py)."""
from mock import *
from mixing import *

M = 'MixingScene'


def scene(W, H, mix=1, spatula='lying', bar=None, tip=None, nxt=False):
    ls = [L(M, 'Background', (0, 0)), L(M, 'BowlBack', BOWL_POS), L(M + '/Mixture', str(mix), MIX_POS)]
    rest = (SPATULA_HOLDER[0], SPATULA_HOLDER[1] - 41)
    if spatula == 'lying':
        ls += [L(M, 'Spatula', SPATULA_REST), L(M, 'SpatulaShadow', (SPATULA_REST[0] + SPATULA_SHADOW[0],
                                                                       SPATULA_REST[1] + SPATULA_SHADOW[1])),
               L(M, 'Spatula', SPATULA_REST)]
    elif spatula == 'rest':
        ls.append(L(M, 'SpatulaInBowl', rest))
    ls.append(L(M, 'BowlFront', BOWL_POS))
    if isinstance(spatula, tuple):     # held while stirring: drawn above everything
        ls.append(L(M, 'SpatulaInBowl', spatula))
    if bar is not None:
        x0 = BAR_POS[0] - BAR_INNER[0] / 2
        clip = (x0, BAR_POS[1] - BAR_INNER[1] / 2, x0 + BAR_INNER[0], BAR_POS[1] + BAR_INNER[1] / 2)
        ls += [L(M, 'ProgressBarBack', BAR_POS),
               L(M, 'ProgressBarFiller', (BAR_POS[0] - BAR_INNER[0] + bar * STEP, BAR_POS[1]), clip=clip),
               L(M, 'ProgressBarFrame', BAR_POS)]
    ls += shell(W, H, back=True, nxt=nxt)
    if tip:
        ls.append(hand(tip))
    return ls


def main():
    shots('mix_start', lambda W, H: scene(W, H, 1, 'lying', tip=(SPATULA_REST[0] - 7, SPATULA_REST[1] - 5)))
    shots('mix_stir', lambda W, H: scene(W, H, 3, (60, -215), bar=120, tip=(STIR_X0, STIR_Y)))
    shots('mix_rest', lambda W, H: scene(W, H, 4, 'rest', bar=170))
    shots('mix_done', lambda W, H: scene(W, H, 6, None, nxt=True))
    for n in range(1, 7):
        shots('mix_stage%d' % n, lambda W, H: scene(W, H, n, 'rest' if n < 6 else None, bar=50 * (n - 1)), [(1080, 1920)])


if __name__ == '__main__':
    main()
