#!/usr/bin/env python3
"""Rewrites the scene builders' old positional widget calls into widget definitions.

    tools/widget_defs_rewrite.py FILE...   then clang-format -i FILE...

`button(e, hud, "Gas", {1180, 620}, {120, 150}, "Gas", "pedal_gas")` becomes
`button(e, hud, {.name = "Gas", .at = {1180, 620}, .size = {120, 150}, .caption = "Gas",
.sprite = "pedal_gas"})`, for panel, label, button, slider, image and sound (ui_builder.h); a value
equal to the field's default is left out. For a branch written against the positional forms:
after merging it, run this over the builders it touched. Calls whose first argument is not the
engine (`e` or `engine`) and calls already written as definitions are left alone.
"""
import re
import sys

FIELDS = {
    'panel': ['name', 'background', 'shown', 'at', 'size'],
    'label': ['name', 'at', 'size', 'text', 'fontSize'],
    'button': ['name', 'at', 'size', 'caption', 'sprite', 'onClick'],
    'slider': ['name', 'at', 'size', 'min', 'max', 'value'],
    'image': ['name', 'at', 'size', 'sprite', 'color'],
    'sound': ['name', 'clip', 'seconds', 'loop'],
}
DEFAULTS = {
    ('button', 'sprite'): {'"button"'},
    ('button', 'caption'): {'""'},
    ('label', 'text'): {'""'},
    ('label', 'fontSize'): {'28.0f', '28'},
    ('panel', 'shown'): {'true'},
    ('panel', 'background'): {'{0.05f, 0.07f, 0.1f, 0.85f}'},
    ('slider', 'min'): {'0.0f', '0', '0.0'},
    ('slider', 'max'): {'1.0f', '1', '1.0'},
    ('slider', 'value'): {'0.0f', '0', '0.0'},
    ('image', 'color'): {'rl::Color(1.0f)', 'Color(1.0f)'},
    ('sound', 'loop'): {'false'},
}
CALL = re.compile(r'(?<![\w.>:])((?:ui::)?)(panel|label|button|slider|image|sound)\(')


def split_args(text, start):
    """The top-level arguments of the call whose '(' ends just before start, and the index after ')'."""
    depth, i, cur, args = 0, start, start, []
    while True:
        c = text[i]
        if c in '"\'':
            i += 1
            while text[i] != c:
                i += 2 if text[i] == '\\' else 1
        elif c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                args.append(text[cur:i])
                return args, i + 1
            depth -= 1
        elif c == ',' and depth == 0:
            args.append(text[cur:i])
            cur = i + 1
        i += 1


def rewrite(text):
    out, pos, count = [], 0, 0
    for m in CALL.finditer(text):
        if m.start() < pos:
            continue
        args, end = split_args(text, m.end())
        args = [a.strip() for a in args]
        kind = m.group(2)
        if len(args) < 3 or args[0] not in ('e', 'engine') or (len(args) == 3 and args[2].startswith('{')):
            continue
        given = zip(FIELDS[kind], args[2:])
        body = ', '.join(f'.{f} = {a}' for f, a in given if a not in DEFAULTS.get((kind, f), set()))
        out.append(text[pos:m.start()])
        out.append(f'{m.group(1)}{kind}({args[0]}, {args[1]}, {{{body}}})')
        pos, count = end, count + 1
    out.append(text[pos:])
    return ''.join(out), count


def main(paths):
    for path in paths:
        total = 0
        while True:  # a call inside another call's argument is reached on the next pass
            with open(path) as f:
                text, count = rewrite(f.read())
            if not count:
                break
            with open(path, 'w') as f:
                f.write(text)
            total += count
        print(f'{path}: {total} calls rewritten')


if __name__ == '__main__':
    main(sys.argv[1:])
