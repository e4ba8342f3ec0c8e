#!/usr/bin/env python3
"""How many workers trackgen starts: as many as the processors it may run on
(a taskset or CI limit), or what --jobs says."""
import os
import shutil
import subprocess
import sys
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build  # noqa: E402


class WorkerCount(unittest.TestCase):
    def test_default_follows_the_affinity_mask_not_the_core_count(self):
        with mock.patch.object(build.os, "sched_getaffinity", return_value={3, 5}), \
                mock.patch.object(build.os, "cpu_count", return_value=64):
            self.assertEqual(build.parse_args(["--out", "x"]).jobs, 2)

    def test_jobs_flag_wins(self):
        with mock.patch.object(build.os, "sched_getaffinity", return_value={0, 1, 2}):
            self.assertEqual(build.parse_args(["--out", "x", "--jobs", "7"]).jobs, 7)

    def test_without_affinity_support_the_core_count_serves(self):
        with mock.patch.object(build.os, "sched_getaffinity", side_effect=OSError, create=True), \
                mock.patch.object(build.os, "cpu_count", return_value=None):
            self.assertEqual(build.parse_args(["--out", "x"]).jobs, 1)

    @unittest.skipUnless(shutil.which("taskset"), "taskset not installed")
    def test_a_process_pinned_to_one_cpu_starts_one_worker(self):
        code = f"import sys; sys.path.insert(0, {HERE!r}); import build; print(build.usable_cpus())"
        out = subprocess.run(["taskset", "-c", "0", sys.executable, "-c", code],
                             capture_output=True, text=True, check=True).stdout
        self.assertEqual(out.strip(), "1")


if __name__ == "__main__":
    unittest.main()
