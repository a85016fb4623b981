#!/usr/bin/python3
"""Cuts the game's tile art out of the tile atlases of Debian's crawl-tiles-data package.

Reads manifest.json beside this file and writes, under the repository's GameResources folder, one texture
(.png) and one sprite sheet (.sheet) per sheet of the manifest and one animation bank (.anim) per bank,
creature and object animation. The same manifest and atlases always give the same bytes: areas are laid
out in manifest order, every operation is exact integer or fixed-filter work, and the PNG writer below
uses fixed filters and a fixed zlib level instead of an imaging library's encoder.

Usage: cut_tiles.py [--atlases DIR] [--out DIR] [--list] [--contact DIR]
"""
import argparse
import json
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SOURCE_CELL = 32


class ManifestError(Exception):
    pass


# ---------------------------------------------------------------------------------------------------------
# Sources

class Atlases:
    def __init__(self, folder):
        self.folder = folder
        self.images = {}

    def get(self, name):
        if name.startswith('title_'):
            raise ManifestError('the title paintings are not used: %s' % name)
        if name not in self.images:
            path = os.path.join(self.folder, name + '.png')
            if not os.path.exists(path):
                raise ManifestError('atlas not found: %s' % path)
            self.images[name] = Image.open(path).convert('RGBA')
        return self.images[name]


def parse_source(text):
    """"atlas:col,row" is a cell of the 32-pixel grid; "atlas@x,y[,w,h]" a window in pixels; "empty" nothing."""
    if text == 'empty':
        return None
    if ':' in text:
        atlas, cell = text.split(':', 1)
        col, row = (int(v) for v in cell.split(','))
        return atlas, (col * SOURCE_CELL, row * SOURCE_CELL, SOURCE_CELL, SOURCE_CELL)
    if '@' in text:
        atlas, rect = text.split('@', 1)
        values = [int(v) for v in rect.split(',')]
        if len(values) == 2:
            values += [SOURCE_CELL, SOURCE_CELL]
        if len(values) != 4:
            raise ManifestError('bad rectangle in %s' % text)
        return atlas, tuple(values)
    raise ManifestError('bad source %s' % text)


def load_source(atlases, text):
    parsed = parse_source(text)
    if parsed is None:
        return Image.new('RGBA', (SOURCE_CELL, SOURCE_CELL), (0, 0, 0, 0))
    atlas, (x, y, w, h) = parsed
    image = atlases.get(atlas)
    if x < 0 or y < 0 or x + w > image.width or y + h > image.height:
        raise ManifestError('rectangle %s lies outside %s' % (text, atlas))
    return image.crop((x, y, x + w, y + h))


# ---------------------------------------------------------------------------------------------------------
# Operations, applied in order to a 32 x 32 picture before it is scaled to the sheet's cell

def op_snap(image, atlases, source, align='centre'):
    """Packed atlases drift off the 32-pixel grid: keep the pieces that reach the window's centre, crop
    them and centre them, so a window a few pixels off still gives the whole sprite and nothing of its
    neighbours."""
    atlas, (x, y, w, h) = parse_source(source)
    full = atlases.get(atlas)
    margin = 2
    left, top = max(0, x - margin), max(0, y - margin)
    right, bottom = min(full.width, x + w + margin), min(full.height, y + h + margin)
    region = full.crop((left, top, right, bottom))
    alpha = region.getchannel('A').load()
    rw, rh = region.size
    # Sprites touch their neighbours only through soft edges and shadows, so pieces are joined through
    # solid pixels alone (4-connected); the soft pixels right beside a piece are then given back to it.
    solid = 128
    keep = set()
    for size in (10, 20):
        cx0, cy0 = x - left + (w - size) // 2, y - top + (h - size) // 2
        seeds = [(sx, sy) for sy in range(cy0, cy0 + size) for sx in range(cx0, cx0 + size)
                 if 0 <= sx < rw and 0 <= sy < rh and alpha[sx, sy] >= solid]
        for seed in seeds:
            if seed in keep:
                continue
            keep.add(seed)
            stack = [seed]
            while stack:
                px, py = stack.pop()
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if 0 <= nx < rw and 0 <= ny < rh and (nx, ny) not in keep and alpha[nx, ny] >= solid:
                        keep.add((nx, ny))
                        stack.append((nx, ny))
        if keep:
            break
    cx0, cy0 = x - left + w // 2 - 5, y - top + h // 2 - 5
    soft = set()
    for px, py in keep:
        for nx in (px - 1, px, px + 1):
            for ny in (py - 1, py, py + 1):
                if 0 <= nx < rw and 0 <= ny < rh and (nx, ny) not in keep and 0 < alpha[nx, ny] < solid:
                    soft.add((nx, ny))
    keep |= soft
    if not keep:
        return image
    xs = [p[0] for p in keep]
    ys = [p[1] for p in keep]
    bx0, by0, bx1, by1 = min(xs), min(ys), max(xs) + 1, max(ys) + 1
    # Never more than one cell: a piece that runs on is cut around the window's centre.
    if bx1 - bx0 > SOURCE_CELL:
        bx0 = max(bx0, min(bx1 - SOURCE_CELL, cx0 + 5 - SOURCE_CELL // 2))
        bx1 = bx0 + SOURCE_CELL
    if by1 - by0 > SOURCE_CELL:
        by0 = max(by0, min(by1 - SOURCE_CELL, cy0 + 5 - SOURCE_CELL // 2))
        by1 = by0 + SOURCE_CELL
    mask = Image.new('L', region.size, 0)
    mask_pixels = mask.load()
    for px, py in keep:
        mask_pixels[px, py] = 255
    isolated = Image.new('RGBA', region.size, (0, 0, 0, 0))
    isolated.paste(region, (0, 0), mask)
    piece = isolated.crop((bx0, by0, bx1, by1))
    out = Image.new('RGBA', (SOURCE_CELL, SOURCE_CELL), (0, 0, 0, 0))
    # Creatures stand on the cell's bottom edge, where their feet pivot is; other things sit in the middle.
    top_edge = SOURCE_CELL - piece.height if align == 'bottom' else (SOURCE_CELL - piece.height) // 2
    out.paste(piece, ((SOURCE_CELL - piece.width) // 2, top_edge))
    return out


def map_rgb(image, function):
    pixels = image.load()
    out = image.copy()
    out_pixels = out.load()
    for y in range(image.height):
        for x in range(image.width):
            r, g, b, a = pixels[x, y]
            out_pixels[x, y] = function(r, g, b, a)
    return out


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def op_shade(image, factor):
    f = int(round(factor * 256))
    return map_rgb(image, lambda r, g, b, a: (clamp(r * f >> 8), clamp(g * f >> 8), clamp(b * f >> 8), a))


def op_tint(image, r0, g0, b0):
    """Recolours by brightness: the picture's light keeps its shape, the colour is the given one."""
    def tint(r, g, b, a):
        lum = (r * 77 + g * 150 + b * 29) >> 8
        return clamp(lum * r0 // 128), clamp(lum * g0 // 128), clamp(lum * b0 // 128), a
    return map_rgb(image, tint)


def op_grey(image):
    def grey(r, g, b, a):
        lum = (r * 77 + g * 150 + b * 29) >> 8
        return lum, lum, lum, a
    return map_rgb(image, grey)


def op_flash(image, r0, g0, b0, amount):
    k = int(round(amount * 256))
    return map_rgb(image, lambda r, g, b, a: (r + ((r0 - r) * k >> 8), g + ((g0 - g) * k >> 8),
                                              b + ((b0 - b) * k >> 8), a))


def op_alpha(image, factor):
    f = int(round(factor * 256))
    return map_rgb(image, lambda r, g, b, a: (r, g, b, clamp(a * f >> 8)))


def op_shift(image, dx, dy):
    out = Image.new('RGBA', image.size, (0, 0, 0, 0))
    out.paste(image, (dx, dy))
    return out


def op_squash(image, fx, fy):
    """Scales about the bottom centre (where a creature stands), keeping the picture's size."""
    w = max(1, int(round(image.width * fx)))
    h = max(1, int(round(image.height * fy)))
    scaled = image.resize((w, h), Image.NEAREST)
    out = Image.new('RGBA', image.size, (0, 0, 0, 0))
    out.paste(scaled, ((image.width - w) // 2, image.height - h))
    return out


def op_erase(image, x0, y0, x1, y1):
    """Clears the rectangle from (x0, y0) up to (x1, y1): a neighbour's piece that touches the sprite through
    solid pixels, which snapping cannot tell from the sprite."""
    out = image.copy()
    out.paste((0, 0, 0, 0), (x0, y0, x1, y1))
    return out


def op_rotate(image, quarter_turns):
    return image.rotate(90 * quarter_turns)


def op_edge(image, colour, sides, width=4):
    """Draws a rim along the named sides (t, b, l, r) and into the named corners (tl, tr, bl, br): the banks
    of a liquid, the outline of a wall's top. The rim is the colour with a lighter inner line."""
    out = image.copy()
    pixels = out.load()
    n = image.width
    dark = tuple(colour) + (255,)
    light = tuple(clamp(c * 3 // 2 + 20) for c in colour) + (255,)

    def put(x, y, depth):
        pixels[x, y] = light if depth == width - 1 else dark

    for y in range(n):
        for x in range(n):
            depths = []
            if 't' in sides:
                depths.append(y)
            if 'b' in sides:
                depths.append(n - 1 - y)
            if 'l' in sides:
                depths.append(x)
            if 'r' in sides:
                depths.append(n - 1 - x)
            corners = {'tl': (x, y), 'tr': (n - 1 - x, y), 'bl': (x, n - 1 - y), 'br': (n - 1 - x, n - 1 - y)}
            for name, (cx, cy) in corners.items():
                if name in sides:
                    depths.append(max(cx, cy))
            if depths:
                d = min(depths)
                if d < width:
                    put(x, y, d)
    return out


def apply_ops(image, ops, atlases, source):
    for op in ops:
        name, args = op[0], op[1:]
        if name == 'snap':
            image = op_snap(image, atlases, source, *args)
        elif name == 'mirror':
            image = image.transpose(Image.FLIP_LEFT_RIGHT)
        elif name == 'flip':
            image = image.transpose(Image.FLIP_TOP_BOTTOM)
        elif name == 'shade':
            image = op_shade(image, *args)
        elif name == 'tint':
            image = op_tint(image, *args)
        elif name == 'grey':
            image = op_grey(image)
        elif name == 'flash':
            image = op_flash(image, *args)
        elif name == 'alpha':
            image = op_alpha(image, *args)
        elif name == 'shift':
            image = op_shift(image, *args)
        elif name == 'squash':
            image = op_squash(image, *args)
        elif name == 'rotate':
            image = op_rotate(image, *args)
        elif name == 'erase':
            image = op_erase(image, *args)
        elif name == 'edge':
            image = op_edge(image, args[0], args[1:])
        elif name in ('over', 'under'):
            other = cut(atlases, args[0], args[1] if len(args) > 1 else [])
            base = Image.new('RGBA', image.size, (0, 0, 0, 0))
            if name == 'over':
                base.alpha_composite(image)
                base.alpha_composite(other)
            else:
                base.alpha_composite(other)
                base.alpha_composite(image)
            image = base
        else:
            raise ManifestError('unknown operation %s' % name)
    return image


def cut(atlases, source, ops):
    # A window of another size keeps its size through the operations and is scaled to the cell at the end.
    return apply_ops(load_source(atlases, source), ops, atlases, source)


# ---------------------------------------------------------------------------------------------------------
# Output

def png_bytes(image):
    """A plain RGBA PNG: every row filtered with Sub, zlib level 9, no ancillary chunks."""
    width, height = image.size
    data = image.tobytes()
    stride = width * 4
    raw = bytearray()
    for y in range(height):
        row = data[y * stride:(y + 1) * stride]
        raw.append(1)
        filtered = bytearray(row)
        for i in range(stride - 1, 3, -1):
            filtered[i] = (row[i] - row[i - 4]) & 0xFF
        raw += filtered

    def chunk(tag, payload):
        body = tag + payload
        return struct.pack('>I', len(payload)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            chunk(b'IEND', b''))


def xml_text(value):
    return (str(value).replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;').replace('"', '&quot;'))


def number(value):
    return ('%d' % value) if float(value).is_integer() else ('%g' % value)


def sheet_xml(name, areas):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<sheets>']
    for i, area in enumerate(areas):
        element = 'sheet' if i == 0 else 'area'
        lines.append('  <%s name="%s" texture="%s" x="%d" y="%d" width="%d" height="%d" ox="%s" oy="%s"/>' % (
            element, xml_text(area['name']), xml_text(name), area['x'], area['y'], area['w'], area['h'],
            number(area['ox']), number(area['oy'])))
    lines.append('</sheets>')
    return '\n'.join(lines) + '\n'


def bank_xml(anims):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<anims>']
    for anim in anims:
        lines.append('  <anim name="%s" sprite_sheet="%s" speed="%s" play_mode="%s" loop="%s">' % (
            xml_text(anim['name']), xml_text(anim['sheet']), number(anim['speed']), anim['play_mode'],
            'true' if anim['loop'] else 'false'))
        for frame in anim['frames']:
            if isinstance(frame, dict):
                lines.append('    <frame duration="%s">%s</frame>' % (number(frame['duration']), xml_text(frame['area'])))
            else:
                lines.append('    <frame>%s</frame>' % xml_text(frame))
        lines.append('  </anim>')
    lines.append('</anims>')
    return '\n'.join(lines) + '\n'


PIVOTS = {'top_left': (0, 0), 'centre': (0.5, 0.5), 'feet': (0.5, 0.92)}


def check_name(name):
    if name != name.lower() or not name or any(c in name for c in '/\\ '):
        raise ManifestError('names are lower case, without blanks or slashes: %r' % name)


def expand(manifest):
    """Turns the creatures and the object animations of the manifest into plain sheets and banks."""
    sheets = list(manifest['sheets'])
    banks = list(manifest.get('banks', []))
    actions = manifest.get('creature_actions', {})
    hero_actions = manifest.get('hero_actions', {})
    for creature in manifest.get('creatures', []):
        name = creature['name']
        base_ops = creature.get('ops', [])
        table = dict(actions)
        if creature.get('hero'):
            table.update(hero_actions)
        areas = []
        anims = []
        for action in sorted(table):
            recipe = table[action]
            frames = []
            for i, frame_ops in enumerate(recipe['frames']):
                area_name = '%s_%s_%d' % (name, action, i)
                areas.append({'name': area_name, 'from': creature['from'], 'ops': base_ops + frame_ops})
                frames.append(area_name)
            anims.append({'name': '%s_%s' % (name, action), 'sheet': name, 'speed': recipe['speed'],
                          'play_mode': recipe.get('play_mode', 'play_once'), 'loop': recipe['loop'],
                          'frames': frames})
        sheets.append({'name': name, 'folder': creature.get('folder', 'entities'), 'pivot': 'feet',
                       'columns': 8, 'areas': areas})
        banks.append({'name': name, 'folder': creature.get('folder', 'entities'), 'anims': anims})
    return sheets, banks


def files_made(manifest):
    """The relative paths build() writes, named from the manifest alone, without cutting anything."""
    sheets, banks = expand(manifest)
    paths = ['%s/%s.%s' % (sheet['folder'], sheet['name'], extension)
             for sheet in sheets for extension in ('png', 'sheet')]
    paths += ['%s/%s.anim' % (bank['folder'], bank['name']) for bank in banks]
    return sorted(paths)


def build(manifest, atlases, out_root):
    """Returns {relative path: bytes} for every file the manifest makes."""
    cell = manifest['cell']
    spacing = manifest.get('spacing', 0)
    sheets, banks = expand(manifest)
    files = {}
    seen = {}
    for sheet in sheets:
        name = sheet['name']
        check_name(name)
        if name in seen:
            raise ManifestError('two sheets named %s' % name)
        seen[name] = sheet
        columns = sheet.get('columns', 8)
        areas = sheet['areas']
        if not areas:
            raise ManifestError('sheet %s has no areas' % name)
        rows = (len(areas) + columns - 1) // columns
        step = cell + spacing
        texture = Image.new('RGBA', (min(columns, len(areas)) * step - spacing, rows * step - spacing), (0, 0, 0, 0))
        px, py = PIVOTS[sheet.get('pivot', 'centre')]
        placed = []
        names = set()
        for i, area in enumerate(areas):
            check_name(area['name'])
            if area['name'] in names:
                raise ManifestError('sheet %s names %s twice' % (name, area['name']))
            names.add(area['name'])
            picture = cut(atlases, area['from'], area.get('ops', []))
            if picture.size != (cell, cell):
                picture = picture.resize((cell, cell), Image.BOX)
            x, y = (i % columns) * step, (i // columns) * step
            texture.paste(picture, (x, y))
            placed.append({'name': area['name'], 'x': x, 'y': y, 'w': cell, 'h': cell,
                           'ox': round(cell * px), 'oy': round(cell * py)})
        folder = sheet['folder']
        files['%s/%s.png' % (folder, name)] = png_bytes(texture)
        files['%s/%s.sheet' % (folder, name)] = sheet_xml(name, placed).encode()
    for bank in banks:
        check_name(bank['name'])
        for anim in bank['anims']:
            sheet = seen.get(anim['sheet'])
            if sheet is None:
                raise ManifestError('bank %s: no sheet %s' % (bank['name'], anim['sheet']))
            known = {a['name'] for a in sheet['areas']}
            for frame in anim['frames']:
                area = frame['area'] if isinstance(frame, dict) else frame
                if area not in known:
                    raise ManifestError('bank %s: sheet %s has no area %s' % (bank['name'], anim['sheet'], area))
        path = '%s/%s.anim' % (bank['folder'], bank['name'])
        if path in files:
            raise ManifestError('two banks named %s' % bank['name'])
        files[path] = bank_xml(bank['anims']).encode()
    return files


# ---------------------------------------------------------------------------------------------------------
# Contact sheet: every area of every sheet in one picture, for a person to review the art

CONTACT_SCALE = 2
CONTACT_GREY = (128, 128, 128, 255)
CONTACT_FRAME = (96, 96, 96, 255)
CONTACT_COLUMNS = 16
LABEL_CHARS = 16
LABEL_LINES = 3
LINE_HEIGHT = 11
HEADING_HEIGHT = 20
SLOT_WIDTH = LABEL_CHARS * 6 + 8


def label_lines(name):
    """Breaks an area's name after its underscores into lines short enough for its slot."""
    lines = ['']
    part = ''
    for c in name + '\0':
        if c != '\0':
            part += c
        if c in '_\0':
            while len(part) > LABEL_CHARS:
                lines.append(part[:LABEL_CHARS])
                part = part[LABEL_CHARS:]
            if len(lines[-1]) + len(part) > LABEL_CHARS:
                lines.append('')
            lines[-1] += part
            part = ''
    lines = [line for line in lines if line]
    if len(lines) > LABEL_LINES:
        lines = lines[:LABEL_LINES - 1] + [''.join(lines[LABEL_LINES - 1:])[:LABEL_CHARS - 1] + '~']
    return lines


def read_sheet(root, folder, name):
    """The areas of a written sheet file and its texture: [(name, x, y, w, h)], image."""
    path = os.path.join(root, folder, name + '.sheet')
    try:
        elements = list(ElementTree.parse(path).getroot())
    except (OSError, ElementTree.ParseError) as error:
        raise ManifestError('cannot read %s: %s' % (path, error))
    areas = []
    texture = None
    for element in elements:
        try:
            areas.append((element.get('name'), int(element.get('x')), int(element.get('y')),
                          int(element.get('width')), int(element.get('height'))))
        except (TypeError, ValueError):
            raise ManifestError('%s: area without a whole rectangle' % path)
        texture = texture or element.get('texture')
    picture_path = os.path.join(root, folder, (texture or name) + '.png')
    if not os.path.exists(picture_path):
        raise ManifestError('texture not found: %s' % picture_path)
    return areas, Image.open(picture_path).convert('RGBA')


def contact_sheet(sheets, root, cell):
    """Draws every area of the sheets, as written under root, at twice its size on grey with its name under it.
    Returns the picture and one index line per area: sheet, area and the rectangle it was drawn at."""
    slot_height = cell * CONTACT_SCALE + 6 + LABEL_LINES * LINE_HEIGHT
    read = [(sheet, *read_sheet(root, sheet['folder'], sheet['name'])) for sheet in sheets]
    height = sum(HEADING_HEIGHT + (len(areas) + CONTACT_COLUMNS - 1) // CONTACT_COLUMNS * slot_height
                 for _, areas, _ in read)
    picture = Image.new('RGBA', (CONTACT_COLUMNS * SLOT_WIDTH, height), CONTACT_GREY)
    draw = ImageDraw.Draw(picture)
    font = ImageFont.load_default()
    index = []
    top = 0
    for sheet, areas, texture in read:
        draw.text((4, top + 5), '%s/%s  (%d areas)' % (sheet['folder'], sheet['name'], len(areas)),
                  fill=(255, 255, 255, 255), font=font)
        top += HEADING_HEIGHT
        for i, (name, x, y, w, h) in enumerate(areas):
            column, row = i % CONTACT_COLUMNS, i // CONTACT_COLUMNS
            width, height = w * CONTACT_SCALE, h * CONTACT_SCALE
            left = column * SLOT_WIDTH + (SLOT_WIDTH - width) // 2
            upper = top + row * slot_height + 2
            # A frame just outside the area shows where its cell ends.
            draw.rectangle((left - 1, upper - 1, left + width, upper + height), outline=CONTACT_FRAME)
            area = texture.crop((x, y, x + w, y + h)).resize((width, height), Image.NEAREST)
            picture.alpha_composite(area, (left, upper))
            for n, line in enumerate(label_lines(name)):
                draw.text((column * SLOT_WIDTH + 4, upper + height + 2 + n * LINE_HEIGHT), line,
                          fill=(0, 0, 0, 255), font=font)
            index.append('%s %s %d %d %d %d' % (sheet['name'], name, left, upper, width, height))
        top += (len(areas) + CONTACT_COLUMNS - 1) // CONTACT_COLUMNS * slot_height
    return picture.convert('RGB'), index


def write_contact_sheet(manifest, root, folder):
    """Writes contact_sheet.png and its index contact_sheet.txt into folder, which lies outside root."""
    inside = os.path.commonpath([os.path.realpath(folder), os.path.realpath(root)]) == os.path.realpath(root)
    if inside:
        raise ManifestError('the contact sheet goes outside the resources: %s' % folder)
    sheets, _ = expand(manifest)
    picture, index = contact_sheet(sheets, root, manifest['cell'])
    os.makedirs(folder, exist_ok=True)
    picture.save(os.path.join(folder, 'contact_sheet.png'))
    with open(os.path.join(folder, 'contact_sheet.txt'), 'w', encoding='utf-8') as f:
        f.write(''.join(line + '\n' for line in index))
    print('cut_tiles: drew %d areas of %d sheets into %s' % (len(index), len(sheets),
                                                             os.path.join(folder, 'contact_sheet.png')))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--manifest', default=os.path.join(HERE, 'manifest.json'))
    parser.add_argument('--atlases', default=None, help='folder of the tile atlases')
    parser.add_argument('--out', default=os.path.join(REPO, 'GameResources'))
    parser.add_argument('--list', action='store_true', help='print the files made, cut and write nothing')
    parser.add_argument('--contact', metavar='DIR',
                        help='cut nothing; draw every area of the sheets under --out into DIR/contact_sheet.png')
    args = parser.parse_args()
    with open(args.manifest, encoding='utf-8') as f:
        manifest = json.load(f)
    atlases = Atlases(args.atlases or manifest['atlas_folder'])
    try:
        if args.list:
            print('\n'.join(files_made(manifest)))
            return 0
        if args.contact:
            write_contact_sheet(manifest, args.out, args.contact)
            return 0
        files = build(manifest, atlases, args.out)
    except ManifestError as error:
        print('cut_tiles: %s' % error, file=sys.stderr)
        return 1
    for path in sorted(files):
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        temporary = target + '.tmp'
        with open(temporary, 'wb') as f:
            f.write(files[path])
        os.replace(temporary, target)
    print('cut_tiles: wrote %d files under %s' % (len(files), args.out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
