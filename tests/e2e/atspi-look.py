#!/usr/bin/python3
"""What a screen reader learns of a running program, through AT-SPI (pyatspi).

atspi-look.py rows <pid> <list name>          each row of the list: role|name|states|actions
atspi-look.py toggle <pid> <list name> <row>  performs the row's toggle action
atspi-look.py press <pid> <button name>       performs the press action of a shown button
atspi-look.py text <pid> <name>               the text of the shown text object of that name

Exits 1 when the program or the object is not (yet) there, so that the caller can poll.
"""
import sys

import pyatspi

# The states a row's report lists: whether it is ticked.
ROW_STATES = (pyatspi.STATE_CHECKED,)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, wanted, depth=0):
    """The first object under node, depth first, for which wanted(object) holds."""
    if node is None or depth > 40:
        return None
    if wanted(node):
        return node
    for k in range(node.childCount):
        found = find(node.getChildAtIndex(k), wanted, depth + 1)
        if found is not None:
            return found
    return None


def named(role, name, shown=False):
    def wanted(node):
        if node.getRole() != role or node.name != name:
            return False
        return not shown or node.getState().contains(pyatspi.STATE_SHOWING)
    return wanted


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(k) for k in range(action.nActions)]


def perform(node, name):
    action = node.queryAction()
    for k in range(action.nActions):
        if action.getName(k) == name:
            return action.doAction(k)
    return False


def main(argv):
    command, pid = argv[1], int(argv[2])
    app = application(pid)
    if app is None:
        return 1
    if command in ("rows", "toggle"):
        found = find(app, named(pyatspi.ROLE_LIST, argv[3]))
        if found is None:
            return 1
        if command == "toggle":
            return 0 if perform(found.getChildAtIndex(int(argv[4])), "Toggle") else 1
        for k in range(found.childCount):
            row = found.getChildAtIndex(k)
            states = row.getState()
            print("|".join([row.getRoleName(), row.name,
                            ",".join(pyatspi.stateToString(s) for s in ROW_STATES
                                     if states.contains(s)),
                            ",".join(actions(row))]))
        return 0
    if command == "press":
        found = find(app, named(pyatspi.ROLE_PUSH_BUTTON, argv[3], shown=True))
        return 0 if found is not None and perform(found, "Press") else 1
    if command == "text":
        found = find(app, named(pyatspi.ROLE_TEXT, argv[3], shown=True))
        if found is None:
            return 1
        text = found.queryText()
        print(text.getText(0, text.characterCount))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
