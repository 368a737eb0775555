# Where everything of the decoration station sits, in canvas units from the screen centre, y up.
# The 640 x 960 stage is the smallest view (tablet, landscape); phones see it taller.

STAGE_W, STAGE_H = 640, 960
BG_W, BG_H = 1760, 1520
FLOOR_Y = -262                 # where the backdrops' wall (or sky) meets their floor (or ground)

# the table object "Table" sits at (0, 0); everything below is in its frame (= the stage)
TABLE_BOX = (640, 420)         # Tables/n
TABLE_POS = (0, -290)
TABLE_TOP = (0, -135, 292, 46)     # the table top seen from above: centre x, y, rx, ry
TABLE_HEM_Y = -318                 # lowest point of the cloth at the front
TABLE_FEET_Y = -472                # front feet on the floor

# the baked cake (bare sponge) and the cream over it share one box
CAKE_BOX = (480, 400)
CAKE_POS = (0, 10)
CAKE_RX = 186                      # half width of the cake's body
CAKE_TOP_Y, CAKE_BOT_Y, CAKE_RY = 138, -104, 44   # centres of the top and bottom rims, their ry
BOARD = (0, -114, 214, 46)         # cake board under it: centre, rx, ry (8 thick)

# adding categories: where the template (and so every new piece) sits on the cake
PIECE_AT = {
    'Fruit': (-92, 74),
    'Sweets': (92, 74),
    'Candles': (0, 210),
    'Toppers': (0, 6),
    'Sprinkles': (0, -64),
}

# bottom strip with the scrolling grid: anchored to the bottom of the screen
GRID_PANEL = (640, 290)
GRID_PANEL_POS = (0, -335)         # bottom edge at -480; the tray's top at -208, its icing up to -190
GRID_TRAY_TOP = -208
GRID_VIEW = (612, 244)             # the masked viewport inside the tray: 2 rows of 116 + 6 + padding 3
GRID_VIEW_POS = (0, -344)
CELL = 116                         # one thumbnail frame
SPACING = 6
THUMB = 100                        # thumbnail pictures (card 100, the frame's window is 90)
FRAME = 116

# category bars: a column at each side, anchored to the left and right edges
BUTTON = 96
BAR_W = 112
BAR_X = 266                        # column centre, 54 in from the edge of a 640 wide screen
LEFT_SLOTS = [168, 64, -40, -144]
RIGHT_SLOTS = [116, 12, -92]
LEFT_CATS = ['Backgrounds', 'Cream', 'Fruit', 'Sweets']
RIGHT_CATS = ['Candles', 'Toppers', 'Sprinkles']

# the edit tools: anchored to the top centre, inside the top 18 % where no piece can be dragged
TOOLS_PANEL = (288, 184)
TOOLS_POS_X = -12                  # a little left of the centre: the next button is wider than the gear
TOOLS_FROM_TOP = 92                # panel centre below the top edge of the screen
TOOL = 80                          # 48 dp on a 440 dpi phone
TOOL_SLOTS = {                     # panel-local centres
    'RotateLeftButton': (-88, 42), 'DeleteButton': (0, 42), 'RotateRightButton': (88, 42),
    'ZoomOutButton': (-45, -38), 'ZoomInButton': (45, -38),
}

CATEGORIES = ['Backgrounds', 'Cream', 'Fruit', 'Sweets', 'Candles', 'Toppers', 'Sprinkles']
ADDING = ['Fruit', 'Sweets', 'Candles', 'Toppers', 'Sprinkles']


def svg_pt(box, pos, p):
    """Stage point p -> SVG pixel in a picture of size box placed at pos."""
    return (p[0] - pos[0] + box[0] / 2, box[1] / 2 - (p[1] - pos[1]))


def sx(box, pos, x):
    return x - pos[0] + box[0] / 2


def sy(box, pos, y):
    return box[1] / 2 - (y - pos[1])
