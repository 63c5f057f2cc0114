"""What the checks of the sources (check-references.py, check-writers.py)
read of a call in C++ text alike."""


def call_args(text, at):
    """The top-level arguments of the call or braced list whose opening
    parenthesis or brace is text[at], each stripped. A list that does not
    close before the text ends gives the arguments it has, the one it was
    in last."""
    depth, args, cur = 0, [], ""
    for c in text[at:]:
        if c in "([{":
            depth += 1
            if depth == 1:
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(cur.strip())
                return args
        if c == "," and depth == 1:
            args.append(cur.strip())
            cur = ""
            continue
        cur += c
    args.append(cur.strip())
    return args
