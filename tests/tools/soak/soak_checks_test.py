"""The soak's checks catch what they are there for: money changed by anything but a reward, a
gem, a purchase or offline earnings, a balance that does not add up, levels out of range,
non-finite numbers and growing memory."""
import importlib.machinery
import importlib.util
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
_loader = importlib.machinery.SourceFileLoader("soak", os.path.join(ROOT, "tools", "soak"))
_spec = importlib.util.spec_from_loader("soak", _loader)
soak = importlib.util.module_from_spec(_spec)
_loader.exec_module(soak)


class MoneyTest(unittest.TestCase):
    CASES = [
        # (before, after, log lines, problem expected)
        (5, 5, ["Started"], None),
        (5, 16, ["Money: +1 for gem, balance 6", "Money: +10 for reward, balance 16"], None),
        (40, 10, ["Money: -30 for purchase, balance 10"], None),
        (5, 105, ["Offline earnings: 100", "Money: +100 for offline, balance 105"], None),
        (5, 55, ["Money: +50 for action, balance 55"], "not a reward"),
        (40, 70, ["Money: +30 for purchase, balance 70"], "a purchase changed money by 30"),
        (5, 9, ["Money: +1 for gem, balance 6"], "stored money is 9"),
        (5, 6, ["Money: +1 for gem, balance 7"], "the balance should be 6"),
        (5, 7, [], "stored money is 7"),
        (5, -5, ["Money: -10 for purchase, balance -5"], "below zero"),
    ]

    def test_cases(self):
        for before, after, lines, expected in self.CASES:
            with self.subTest(lines=lines, after=after):
                problems = soak.check_money(before, after, lines)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(expected in p for p in problems), problems)


class SettingsAndReportTest(unittest.TestCase):
    def test_levels_out_of_range(self):
        self.assertEqual(soak.check_levels({"Level": 3, "ReachedLevel": 3}, {"game": {"level": 2}}, 8), [])
        # the next level chosen after the last layout, before its load
        self.assertEqual(soak.check_levels({"Level": 8}, {"game": {"level": 8}}, 8), [])
        for settings, report in [({"Level": -1}, {}), ({"ReachedLevel": "x"}, {}),
                                 ({"Upgrade1": 0}, {}), ({"Level": 7}, {"game": {"level": 8}})]:
            with self.subTest(settings=settings, report=report):
                self.assertTrue(soak.check_levels(settings, report, 8))

    def test_non_finite_numbers_anywhere_in_the_report(self):
        report = {"physics": {"non_finite_bodies": 0}, "player": {"hip": [0.0, float("nan"), 1.0]}}
        self.assertEqual(soak.check_report(report), ["player.hip[1] is not a finite number"])
        self.assertTrue(soak.check_report({"physics": {"non_finite_bodies": 2}}))
        self.assertEqual(soak.check_report({"physics": {"non_finite_bodies": 0}}), [])

    def test_memory_growth_after_the_first_runs(self):
        first = [40.0] * 19 + [42.0]
        self.assertEqual(soak.check_memory(first), [])
        self.assertEqual(soak.check_memory(first + [44.0]), [])
        self.assertTrue(soak.check_memory(first + [44.2]))

    def test_memory_growth_within_one_session(self):
        warming = [30.0 + i for i in range(20)]  # growing while the first races warm up
        self.assertEqual(soak.check_session_memory(warming), [])
        self.assertEqual(soak.check_session_memory(warming + [51.4, 49.0]), [])
        problems = soak.check_session_memory(warming + [51.0, 52.0])
        self.assertEqual(len(problems), 1)
        self.assertIn("race 22", problems[0])


if __name__ == "__main__":
    unittest.main()
