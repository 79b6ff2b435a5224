#!/usr/bin/env python3
"""Writes the demo's start-up ordering (a GNU ld script) from a link map and
callgrind's records of runs: every input section of the executable's code
that holds a function the runs executed, gathered into one output section
placed before the rest of the code, in the order the code first ran: by the
first record in which a section's code ran in any run (a run's records are
callgrind's numbered dumps, one every few thousand basic blocks), then the
order of the runs, then the order of the link.

Usage: startup-order.py executable link.map out.ld --run callgrind.out... [--run ...]
"""
import bisect
import re
import subprocess
import sys

executable, link_map, out = sys.argv[1:4]
runs = []
for arg in sys.argv[4:]:
    if arg == "--run":
        runs.append([])
    elif runs:
        runs[-1].append(arg)
    else:
        sys.exit("startup-order.py: records before the first --run")
if not any(runs):
    sys.exit("startup-order.py: no records")


def dump_number(record):
    """A record's place in its run: callgrind numbers its dumps .1, .2, ...;
    the record written at the end has no number and comes last."""
    m = re.search(r"\.(\d+)\.(\d+)$", record)
    return int(m.group(2)) if m else sys.maxsize


# When each function the runs executed first ran, by its linker name
# (callgrind was run with --demangle=no), as (record, run), the earliest
# over the runs (they start alike, and each display's own code then falls
# where its start runs it): "fn=(id) name"
# and "cfn=(id) name" where a name first appears in a record, "fn=(id)"
# after that.
first_ran = {}
for run, records in enumerate(runs):
    for order, record in enumerate(sorted(records, key=dump_number)):
        names = {}
        with open(record, errors="replace") as f:
            for line in f:
                m = re.match(r"c?fn=\((\d+)\)(?: (\S+))?", line)
                if not m:
                    continue
                name = m.group(2) or names.get(m.group(1))
                if m.group(2):
                    names[m.group(1)] = name
                if name:
                    first_ran[name] = min(first_ran.get(name, (order, run)), (order, run))

listing = subprocess.run(["nm", "--defined-only", executable], capture_output=True, text=True,
                         check=True).stdout
ran_at = {
    int(a, 16): first_ran[name]
    for a, kind, name in (l.split() for l in listing.splitlines() if l.count(" ") == 2)
    if kind in "tTwW" and name in first_ran}

# The map's input sections of the code's output sections (".text" and this
# script's own): a name, then its address, size and file, on one line or two.
sections = []
in_code = False
pending = None
with open(link_map) as f:
    for line in f:
        if re.match(r"^\.\S+", line):
            in_code = line.startswith(".text")
            continue
        if not in_code:
            continue
        m = re.match(r"^ (\.text\S*)\s*$", line)
        if m:
            pending = m.group(1)
            continue
        m = re.match(r"^ (\.text\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and (m.group(1) or pending):
            sections.append((int(m.group(2), 16), int(m.group(3), 16), m.group(1) or pending,
                             m.group(4).strip()))
        pending = None
sections.sort()
starts = [s[0] for s in sections]

# Each section that ran, with when it first did.
hot = {}
for a, when in ran_at.items():
    i = bisect.bisect_right(starts, a) - 1
    if i >= 0 and a < sections[i][0] + sections[i][1]:
        hot[i] = min(hot.get(i, when), when)


def pattern(origin):
    """An archive member as archive:member, an object by its file name."""
    m = re.match(r".*?([^/]+\.a)\((.*)\)$", origin)
    return f"*{m.group(1)}:{m.group(2)}" if m else "*" + origin.rsplit("/", 1)[-1]


# The C runtime's start files keep their places.
chosen = [sections[i] for i in sorted(hot, key=lambda i: (hot[i], sections[i][0]))
          if "/crt" not in sections[i][3]]
size = sum(s[1] for s in chosen)
with open(out, "w") as f:
    f.write(f"""/* The code the demo runs from exec to its first frame, gathered: written by
   scripts/startup-order.sh (do not edit; run it again after changes that
   move much of the start-up code). {len(chosen)} input sections, {size // 1024} kB
   of the {sum(s[1] for s in sections) // 1024} kB of code. A section no longer there matches nothing; a
   new one stays in .text. */
SECTIONS
{{
  .text.startup_order :
  {{
""")
    for s in chosen:
        f.write(f"    {pattern(s[3])}({s[2]})\n")
    f.write("""  }
}
INSERT BEFORE .text;
""")
print(f"{len(ran_at)} executed functions in {len(chosen)} of {len(sections)} input sections, "
      f"{size // 1024} of {sum(s[1] for s in sections) // 1024} kB")
