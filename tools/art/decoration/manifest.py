"""art.json of the decoration station: every picture's native size, its place (canvas units from the
screen centre, y up, on the 640 x 960 stage) and a note for the scene builder, plus "_scene": the
whole layout, the categories and their counts. Checks that every picture has an entry and the size
its file says."""
import json, os, re
from collections import OrderedDict
from deco import DECO
from stage import *
import cake, tables, fruit, sweets, candles, toppers, sprinkles, bg
from ui import CAT_BUTTONS, TOOL_BUTTONS

M = OrderedDict()


def size_of(rel):
    s = open(os.path.join(DECO, rel + '.svg')).read(300)
    return [int(re.search(r'width="(\d+)"', s).group(1)), int(re.search(r'height="(\d+)"', s).group(1))]


def add(rel, pos, note):
    M[rel] = OrderedDict([('size', size_of(rel)), ('pos', [round(pos[0]), round(pos[1])]), ('note', note)])


def pt(p):
    return '(%g, %g)' % (round(p[0], 1), round(p[1], 1))


def top(y):
    return STAGE_H / 2 - y


def bottom(y):
    return y + STAGE_H / 2


PIECE_NAMES = {'Fruit': fruit.NAMES, 'Sweets': sweets.NAMES, 'Candles': candles.NAMES, 'Toppers': toppers.NAMES,
               'Sprinkles': sprinkles.NAMES}
BG_NAMES = ['pastel party room (bunting, lanterns, balloons, gifts, wooden floor)',
            'garden picnic (sun, clouds, hills, picket fence, trees, flowery lawn, butterflies)',
            'starry night (smiling moon, stars, fairy lights, little lit houses, fireflies)',
            'candy land (rainbow, cotton-candy clouds, gumdrop hills, lollipop trees, candy canes, frosting ground)',
            'beach (sun, sea with a sailboat, sand with shells and starfish, palm trees, umbrella, ball)',
            'snowy winter (falling snow, snowy hills and pines, a cabin, a snowman)']
TABLE_NAMES = ['round table, pink cloth with white polka dots and a lace hem, white legs',
               'wooden table, red gingham cloth',
               'lavender cloth with gold stars and a gold fringe, silver legs',
               'mint cloth under pink icing drips, candy-cane legs',
               'sea-blue cloth with a white wave and starfish, bamboo legs',
               'white cloth with blue snowflakes and a fluffy trim, wooden legs']
CREAM_NAMES = [c[0] for c in cake.CREAMS]
COUNTS = OrderedDict([('Backgrounds', len(bg.BACKDROPS)), ('Cream', len(cake.CREAMS)),
                      ('Fruit', 1 + len(fruit.PIECES)), ('Sweets', 1 + len(sweets.PIECES)),
                      ('Candles', 1 + len(candles.PIECES)), ('Toppers', 1 + len(toppers.PIECES)),
                      ('Sprinkles', 1 + len(sprinkles.PIECES))])
GRID_TOP = GRID_VIEW_POS[1] + GRID_VIEW[1] / 2


def cell(i):
    """Centre of thumbnail i (0-based) in the viewport, column by column, before scrolling."""
    col, row = divmod(i, 2)
    return (-GRID_VIEW[0] / 2 + 6 + CELL / 2 + col * (CELL + SPACING), GRID_TOP - 3 - CELL / 2 - row * (CELL + SPACING))


def scene():
    left = OrderedDict((c + 'Button', [-BAR_X, y]) for c, y in zip(LEFT_CATS, LEFT_SLOTS))
    right = OrderedDict((c + 'Button', [BAR_X, y]) for c, y in zip(RIGHT_CATS, RIGHT_SLOTS))
    cats = OrderedDict()
    for code, c in enumerate(CATEGORIES, 101):
        e = OrderedDict([('button', c + 'Button'), ('folderName', c), ('resourcesPath', 'GameImages/DecorationScene/'),
                         ('subItemsCount', COUNTS[c]), ('isReplaceable', c in ('Backgrounds', 'Cream')),
                         ('canUndo', c in ADDING), ('suggestedItemCode', code)])
        if c == 'Backgrounds':
            e['respectiveItem'] = 'the background image (Backgrounds/Images/n, 1760 x 1520 at (0, 0))'
        elif c == 'Cream':
            e['respectiveItem'] = '"Table/Cream", inactive until the first choice'
        else:
            e['respectiveItem'] = '"Table/Pieces/%sPiece" at %s' % (c, pt(PIECE_AT[c]))
            e['pieces'] = '2..%d; thumbnail 1 is the undo arrow; there is no Images/1' % COUNTS[c]
        cats[c] = e
    return OrderedDict([
        ('note', 'Layout of the whole scene on the 640 x 960 stage (canvas units, y up, origin at the screen centre). '
                 'Anchors: "bottom" means keep the same distance from the bottom edge of the screen (its y here minus -480), '
                 '"top" the same distance from the top edge (480 minus y), "left"/"right" the same distance from that '
                 'side (x here minus -320 / 320 minus x); everything else is centred. Taller phones show more above '
                 'and below, wider screens more at the sides; the backdrop (1760 x 1520) covers them all.'),
        ('hierarchy', 'Canvas: Background (image, Backgrounds/Images/1), Table, GridPanel, Grid (scroll view), '
                      'CategoryBarLeft + its 4 buttons, CategoryBarRight + its 3 buttons, PanningTools (hidden), then the '
                      'settings bar as in the other stations. Table (named "Table", at (0, 0), centre anchors, the only object of '
                      'that name) holds in this order: TableImage (Backgrounds/Tables/1), Cake, Cream, Pieces (an empty parent at '
                      '(0, 0) holding the five inactive piece templates first; copies are appended after them, so the newest '
                      'piece is drawn on top).'),
        ('table', OrderedDict([('pos', [0, 0]), ('tableImage', list(TABLE_POS)), ('cake', list(CAKE_POS)),
                               ('cream', list(CAKE_POS)), ('tableTopCentre', [TABLE_TOP[0], TABLE_TOP[1]]),
                               ('cakeTopRimY', CAKE_TOP_Y), ('cakeBottomRimY', CAKE_BOT_Y), ('cakeHalfWidth', CAKE_RX)])),
        ('pieceTemplates', OrderedDict((c + 'Piece', list(PIECE_AT[c])) for c in ADDING)),
        ('grid', OrderedDict([
            ('panel', 'GridPanel %dx%d at (0, %g), anchored bottom (its bottom edge on the screen\'s bottom edge)' % (GRID_PANEL + (GRID_PANEL_POS[1],))),
            ('viewport', 'a masked scroll view %dx%d at (0, %g), anchored bottom (centre %g above the bottom edge); horizontal scrolling only'
             % (GRID_VIEW + (GRID_VIEW_POS[1], bottom(GRID_VIEW_POS[1])))),
            ('layout', 'grid layout, cell %d x %d, spacing %d, padding left %d right %d top 3 bottom 3, fixed row count 2, start corner '
                       'upper left, start axis vertical (1 top, 2 below it, 3 top of the next column, ...); the content grows to the right'
             % (CELL, CELL, SPACING, SPACING, SPACING)),
            ('firstCells', [list(map(round, cell(i))) for i in range(4)]),
            ('visible', 'five full columns (10 thumbnails) show at once on the narrowest screen; more scroll in'),
            ('gridElement', 'template "Thumb": image 100 x 100 (the thumbnail sprite, sized to it by the station) + button, '
                            'with one child "Frame" (ThumbFrame, 116 x 116, at local (0, 0), raycast target off) drawn over '
                            'the thumbnail\'s edge'),
        ])),
        ('categoryBars', OrderedDict([('CategoryBarLeft', [-BAR_X, (LEFT_SLOTS[0] + LEFT_SLOTS[-1]) / 2]), ('left', left),
                                      ('CategoryBarRight', [BAR_X, (RIGHT_SLOTS[0] + RIGHT_SLOTS[-1]) / 2]), ('right', right),
                                      ('anchor', 'left bar and its buttons anchored left, right bar anchored right, y centred')])),
        ('tools', OrderedDict([('PanningTools', [TOOLS_POS_X, STAGE_H / 2 - TOOLS_FROM_TOP]),
                               ('anchor', 'top centre: panel centre %g below the top edge (x %g), in the top band that the drag limit '
                                          '(82 %% of the screen height) keeps pieces out of' % (TOOLS_FROM_TOP, TOOLS_POS_X)),
                               ('buttons', OrderedDict((k, list(v)) for k, v in TOOL_SLOTS.items())),
                               ('buttonsAre', 'panel-local centres of its five child buttons')])),
        ('settingsBar', 'as in the other stations: the gear %s from the top left corner, the next button mirrored at the top right' % pt((95, -175))),
        ('categories', cats),
        ('rebuildTest', 'suggested codes 101..107 never equal a thumbnail name (1..N), so pressing the category that is shown '
                        'scrolls back and rebuilds; any code from 1 to N would make its button do nothing while another '
                        'category with that many thumbnails is shown'),
    ])


def build():
    F = 'Backgrounds'
    for n, name in enumerate(BG_NAMES, 1):
        add('%s/Images/%d' % (F, n), (0, 0),
            'Background %d: %s. Bottom layer of the scene (the background category\'s respectiveItem; the final scene loads '
            'it as its backdrop). The floor or ground meets the wall or sky at y %d; the table\'s feet stand at y %d. '
            'The middle column stays calm behind the cake; the sides and the top carry the decoration for wide and tall screens.'
            % (n, name, FLOOR_Y, TABLE_FEET_Y))
        add('%s/Thumbs/%d' % (F, n), (0, 0), 'Thumbnail of background %d: the same place in small.' % n)
        add('%s/Tables/%d' % (F, n), TABLE_POS,
            'Table for background %d: %s. The tableImage (Table/TableImage): same size and place for every n, so the station '
            'only swaps the sprite. Its top is an ellipse centred at %s, %d x %d; the cake board stands on it. The cloth hangs '
            'to y %d and the feet stand on y %d (the lower part hides behind the grid on short screens; the final scene shows it whole).'
            % (n, TABLE_NAMES[n - 1], pt(TABLE_TOP[:2]), 2 * TABLE_TOP[2], 2 * TABLE_TOP[3], TABLE_HEM_Y, TABLE_FEET_Y))
    add('Cake', CAKE_POS,
        'The baked cake (bare golden sponge in two layers with cream and jam between) on a white board, with its soft shadow '
        'on the table. "Table/Cake". Top rim centred at y %d, bottom rim at y %d, %d wide; the board\'s front edge reaches '
        'y %d. Pieces go on its front face (y %d to %d) and candles on its top.'
        % (CAKE_TOP_Y, CAKE_BOT_Y, 2 * CAKE_RX, BOARD[1] - BOARD[3] - 9, CAKE_BOT_Y, CAKE_TOP_Y))
    for n, name in enumerate(CREAM_NAMES, 1):
        add('Cream/Images/%d' % n, CAKE_POS,
            'Cream %d (%s): the icing over the whole cake (top, sides, drips and piped borders), same box and place as Cake '
            'for every n. "Table/Cream" (the cream category\'s respectiveItem): its image keeps its size, so give the '
            'object this size; inactive until the first choice, so the plain sponge shows first.' % (n, name))
        add('Cream/Thumbs/%d' % n, (0, 0), 'Thumbnail of cream %d: the iced cake in small.' % n)
    for c in ADDING:
        add('%s/Thumbs/1' % c, (0, 0),
            'Undo thumbnail (first in the grid): a pink button with a cream arrow turning back. Takes the newest %s piece '
            'away (canUndo); no Images/1 exists.' % c.lower())
        names = PIECE_NAMES[c]
        for k, name in enumerate(names):
            n = k + 2
            extra = ''
            if c == 'Candles':
                extra = (' All candle pictures are 130 tall with the foot 4 above the bottom edge, so from the template at %s '
                         'every candle stands on the cake top at y %d; the flame is in the top 36.' % (pt(PIECE_AT[c]), PIECE_AT[c][1] - 61))
            add('%s/Images/%d' % (c, n), PIECE_AT[c],
                '%s piece %d: %s. A copy of %sPiece appears at the template\'s place %s, sized to this picture; pivot at the '
                'centre; reads turned any way and scaled 0.8 to 1.2. The box is at least 80 x 80 (transparent margin round a '
                'small piece on purpose): the image is the touch area.%s' % (c, n, name, c, pt(PIECE_AT[c]), extra))
            add('%s/Thumbs/%d' % (c, n), (0, 0), 'Thumbnail of %s piece %d (%s) on its category\'s card colour.' % (c.lower(), n, name))
    # controls
    for name, face, icon, what in CAT_BUTTONS:
        cat = name[:-6]
        if cat in LEFT_CATS:
            p, side = (-BAR_X, LEFT_SLOTS[LEFT_CATS.index(cat)]), 'left'
        else:
            p, side = (BAR_X, RIGHT_SLOTS[RIGHT_CATS.index(cat)]), 'right'
        add(name, p, 'Category button "%s" (%s), %d units: %s. On the %s bar, anchored %s. Carries the button, the '
                     'DecorationItem and the press animation (ScrollButton).' % (name, cat, BUTTON, what, side, side))
    add('CategoryBarLeft', (-BAR_X, (LEFT_SLOTS[0] + LEFT_SLOTS[-1]) / 2),
        'Cream capsule behind the four left category buttons (slots at y %s), anchored left, drawn before them. Its right '
        'edge is at x %d: the cake (%d wide) stays clear of it.' % (', '.join(map(str, LEFT_SLOTS)), -BAR_X + BAR_W // 2, 2 * CAKE_RX))
    add('CategoryBarRight', (BAR_X, (RIGHT_SLOTS[0] + RIGHT_SLOTS[-1]) / 2),
        'Cream capsule behind the three right category buttons (slots at y %s), anchored right.' % ', '.join(map(str, RIGHT_SLOTS)))
    add('CategoryGlow', (-BAR_X, LEFT_SLOTS[0]),
        'Optional: a soft butter glow that may sit behind the button of the category being shown (nothing in the station '
        'needs it; move it in the button\'s click listener if used).')
    add('GridPanel', GRID_PANEL_POS,
        'The strip behind the scrolling thumbnails, anchored bottom (bottom edge on the screen edge; the tray runs on below it). '
        'The tray\'s top is at y %d with pink icing up to y %d; the darker well (%d x %d at %s) is where the viewport goes. '
        'Two rows of 116-unit thumbnail frames.' % (GRID_TRAY_TOP, GRID_PANEL_POS[1] + GRID_PANEL[1] / 2, GRID_VIEW[0], GRID_VIEW[1], pt(GRID_VIEW_POS)))
    add('ThumbFrame', cell(0),
        'Frame over one thumbnail: a cream ring with a window of 90, drawn as child "Frame" of the grid element at local (0, 0) '
        'with raycast target off. Cells of the grid are %d apart; pos is the first cell.' % (CELL + SPACING))
    ty = STAGE_H / 2 - TOOLS_FROM_TOP
    add('PanningTools', (TOOLS_POS_X, ty),
        'The edit tools panel (the object "PanningTools"), hidden at start; anchored top centre (%d below the top edge, %d left of '
        'the middle), between the gear and the next button. Its card reaches %d below the top edge: the top 18 %% of the screen, '
        'where no piece\'s grip point can be dragged, is 173 deep on a 960-tall screen and 205 on a 1080 x 1920 phone, so the '
        'panel seldom covers a piece. Its five buttons are its children at panel-local %s.'
        % (TOOLS_FROM_TOP, -TOOLS_POS_X, TOOLS_FROM_TOP + TOOLS_PANEL[1] / 2 - 6, ', '.join('%s %s' % (k, pt(v)) for k, v in TOOL_SLOTS.items())))
    for name, face, icon, what in TOOL_BUTTONS:
        x, y = TOOL_SLOTS[name]
        add(name, (TOOLS_POS_X + x, ty + y), 'Tool button "%s", %d units (round): %s. Child of PanningTools at local %s.' % (name, TOOL, what, pt((x, y))))
    add('SelectGlow', PIECE_AT['Toppers'],
        'Optional: a soft glow ring with four sparkles, 160 wide, for showing which piece the tools act on (for example an '
        'inactive first child "Glow" of each piece template, shown for the selected piece and scaled with it). Nothing in '
        'the station needs it.')
    M['_scene'] = scene()


def dump():
    with open(os.path.join(DECO, 'art.json'), 'w') as fh:
        fh.write('{\n')
        items = list(M.items())
        for i, (k, v) in enumerate(items):
            end = ',' if i < len(items) - 1 else ''
            if k == '_scene':
                fh.write('  %s: %s%s\n' % (json.dumps(k), json.dumps(v, indent=2, ensure_ascii=False).replace('\n', '\n  '), end))
            else:
                fh.write('  %s: %s%s\n' % (json.dumps(k), json.dumps(v, ensure_ascii=False), end))
        fh.write('}\n')
    # every picture has an entry and every entry its picture
    found = set()
    for root, _, files in os.walk(DECO):
        for n in files:
            if n.endswith('.svg'):
                found.add(os.path.relpath(os.path.join(root, n), DECO)[:-4])
    listed = {k for k in M if not k.startswith('_')}
    assert found == listed, sorted(found ^ listed)
    for c, n in COUNTS.items():
        for k in range(1, n + 1):
            assert '%s/Thumbs/%d' % (c, k) in listed, (c, k)
            assert c in ADDING and k == 1 or '%s/Images/%d' % (c, k) in listed, (c, k)


if __name__ == '__main__':
    build()
    dump()
    print('art.json: %d pictures' % (len(M) - 1))
