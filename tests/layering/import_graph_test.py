#!/usr/bin/env python3
"""The game layer's folders must not include each other both ways.

Two folders of game/ that include each other's headers are one feature in two places: neither can
be built, read or replaced without the other. A pair allowed for now is listed in ALLOWED with the
reason it still holds; a listed pair that no longer includes both ways fails the check too, so the
list only shrinks. `scripts/import-graph --files` shows the files behind every arrow.

Run: import_graph_test.py [unittest arguments], with TOVI_ROOT naming the repository (default:
two folders up).
"""

import importlib.machinery
import os
import shutil
import tempfile
import textwrap
import types
import unittest

ROOT = os.environ.get("TOVI_ROOT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# One line per pair, either order: "a <-> b": "why it still holds".
ALLOWED = {
    "computer <-> hub": "the computer's builders and panels read and call ToviController (its panels, money "
    "checks, tutorial flags; ComputerBuilder, ComputerController, Delivery, OrderManager and eight more); the "
    "controller's design-named forwarders reach the computer (ToviController.cpp) and the save check reads "
    "PendingDeliveries (SaveCheck.cpp). Breaking it means handing those files the controller's fields "
    "through the play context instead of ToviController.h",
    "customers <-> player": "ToviCharacter keeps its design-named payment operations as one-line forwarders "
    "to CheckoutPayment (PlayerCheckout.cpp) and holds the register as CashData (ToviCharacter.cpp); the "
    "checkout and the customers work on that character and its tap markers (CardID, CashID, "
    "InteractWithItem). One checkout in two folders by design: the register sits with the customers",
    "hub <-> player": "ToviController holds the player as CharacterController and reads its eraser and box "
    "holder (ToviController.cpp); the player's targeting, checkout and pointer call the controller and "
    "ToviUI (ManagerLogic, PlayerCheckout, ShelfLookAt, TutorialPointer and five more)",
    "hub <-> progress": "ToviController forwards to the day's end, the tutorial, money and energy and ToviUI "
    "shows money and energy (ToviController.cpp, ToviUI.cpp), the save check reads the day ledger's keys "
    "(SaveCheck.cpp); the clock, the objectives and the day's end call the controller (TimeManager, "
    "ObjectiveManager, EndDayScript, OnEnableCheckOuts, ProgressBuilder)",
    "hub <-> stock": "ToviController forwards to the price panel and carries boxes, the world rebuild makes "
    "boxes and furniture from the save (ToviController.cpp, WorldRebuild.cpp, HubBuilder.cpp); boxes, "
    "shelves, furniture and the price panel call the controller (ToviBox, TriggerShelf, ToviReference, "
    "PricePanel, StockBuilder)",
}


def load_tool(root):
    path = os.path.join(root, "scripts", "import-graph")
    # The tool is a script without a .py name, so it is loaded from its path.
    module = types.ModuleType("import_graph")
    module.__file__ = path
    importlib.machinery.SourceFileLoader("import_graph", path).exec_module(module)
    return module


tool = load_tool(ROOT)


def parse_allowed(allowed):
    """{(a, b) with a < b: reason}; a malformed key raises, naming it."""
    pairs = {}
    for key, reason in allowed.items():
        parts = [p.strip() for p in key.split("<->")]
        if len(parts) != 2 or not all(parts) or parts[0] == parts[1] or not reason.strip():
            raise ValueError(f'ALLOWED: "{key}" should read "a <-> b" with a reason')
        pairs[tuple(sorted(parts))] = reason
    return pairs


def problems(edges, allowed):
    """What the check reports: each two-way pair not allowed, and each allowed pair that is not."""
    allowed = parse_allowed(allowed)
    found = tool.two_way_pairs(edges)
    out = []
    for a, b in found:
        if (a, b) not in allowed:
            out.append("game/" + a + " and game/" + b + " include each other:\n" + tool.describe_pair(edges, a, b))
    for a, b in sorted(set(allowed) - set(found)):
        out.append(f'"{a} <-> {b}" no longer includes both ways: remove it from ALLOWED')
    return out


class GameFolders(unittest.TestCase):
    def test_no_two_way_pair_beyond_the_allowed(self):
        found = problems(tool.scan(ROOT), ALLOWED)
        if found:
            self.fail("\n\n".join(found) + "\n\nBreak the cycle, or list the pair in ALLOWED of " +
                      "tests/layering/import_graph_test.py with the reason it holds.")


class Tool(unittest.TestCase):
    """The scan and the check on a small tree of their own."""

    def tree(self, files):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(textwrap.dedent(text))
        return root

    def arrows(self, root):
        return {k: len(v) for k, v in tool.scan(root).items()}

    def test_which_lines_count_as_an_arrow(self):
        root = self.tree({
            "game/a/A.h": """\
                #pragma once
                #include <vector>
                #include "engine/core/Log.h"
                #include "game/a/Other.h"
                #include "game/b/B.h"
                  #  include "game/c/C.h"
                #include <game/d/D.h>
                // #include "game/e/E.h"
                /* #include "game/e/E.h"
                #include "game/e/E.h" */
                #include "../f/F.h"
                """,
            "game/a/Other.h": "",
            "game/a/web/Web.cpp": '#include "game/g/G.h"\n',
            "game/a/notes.txt": '#include "game/h/H.h"\n',
            "game/f/F.h": "",
            "game/Play.cpp": '#include "game/a/A.h"\n',
        })
        self.assertEqual(self.arrows(root), {
            ("a", "b"): 1, ("a", "c"): 1, ("a", "d"): 1, ("a", "f"): 1, ("a", "g"): 1, (tool.TOP, "a"): 1,
        })
        # Line numbers survive a block comment.
        self.assertIn(("A.h", 11), [(os.path.basename(f), n) for f, n, _ in tool.scan(root)[("a", "f")]])

    def test_check_reports_new_and_stale_pairs(self):
        root = self.tree({
            "game/a/A.cpp": '#include "game/b/B.h"\n#include "game/b/B2.h"\n',
            "game/b/B.h": '#include "game/a/A.h"\n',
            "game/c/C.h": '#include "game/a/A.h"\n',
        })
        edges = tool.scan(root)
        cases = [
            ({}, ["game/a and game/b include each other:\na <-> b\n"
                  "  a -> b (2 includes): a/A.cpp\n  b -> a (1 includes): b/B.h"]),
            ({"b <-> a": "either order"}, []),
            ({"a <-> b": "held", "a <-> c": "one way only"},
             ['"a <-> c" no longer includes both ways: remove it from ALLOWED']),
        ]
        for allowed, expected in cases:
            with self.subTest(allowed=allowed):
                self.assertEqual(problems(edges, allowed), expected)
        for bad in ({"a - b": "x"}, {"a <-> a": "x"}, {"a <-> b": " "}):
            with self.subTest(bad=bad), self.assertRaises(ValueError):
                parse_allowed(bad)

    def test_a_renamed_folder_is_found_without_edits(self):
        files = {"game/a/A.h": '#include "game/b/B.h"\n', "game/b/B.h": '#include "game/a/A.h"\n'}
        renamed = {p.replace("game/a/", "game/kit/"): t.replace("game/a/", "game/kit/") for p, t in files.items()}
        self.assertEqual(tool.two_way_pairs(tool.scan(self.tree(files))), [("a", "b")])
        self.assertEqual(tool.two_way_pairs(tool.scan(self.tree(renamed))), [("b", "kit")])


if __name__ == "__main__":
    unittest.main()
