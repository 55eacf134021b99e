"""wxlm.settings(): what each setting takes, as the program's own checks
take it, and the same as the command line prints."""

import json
import os
import subprocess

import pytest

import wxlm

MODELS = [730, 410, 260]


@pytest.mark.parametrize("model", MODELS)
def test_every_setting_is_described_in_index_order(model):
    settings = wxlm.settings(model)
    assert [s["index"] for s in settings] == list(range(77))
    keys = [s["key"] for s in settings]
    assert len(set(keys)) == 77
    for s in settings:
        assert s["minimum"] <= s["default"] <= s["maximum"]
        if s["choices"] is not None:
            values = [c["value"] for c in s["choices"]]
            assert values == sorted(values)
            assert s["minimum"] == values[0] and s["maximum"] == values[-1]


def test_what_the_form_shows_names_the_choices():
    by_key = {s["key"]: s for s in wxlm.settings(730)}
    assert by_key["TRIGGER MODE"]["choices"] == [
        {"value": 0, "text": "OFF"}, {"value": 1, "text": "FIXED"},
        {"value": 2, "text": "1TRIG"}, {"value": 4, "text": "VD CONT"}]
    shutter = by_key["SHUTTER SPEED"]["choices"]
    assert shutter[1] == {"value": 1, "text": "1/30"}
    assert shutter[-1] == {"value": 255, "text": "VARIABLE"}
    assert by_key["AGC ON/OFF"]["choices"][3] == {"value": 3, "text": "AGC&AES"}
    # A value the checks let through but no radio writes has no text.
    assert by_key["WHITE BALNCE MODE"]["choices"][3] == {"value": 3, "text": None}
    assert by_key["GAMMA LEVEL"]["choices"] is None
    assert by_key["Partial Scan Width"]["unit"] == "line"
    assert by_key["HD RESET"]["writable"] and not by_key["VSUB"]["writable"]
    assert by_key["VSUB"]["readable"] and not by_key["(Reserved)"]["readable"]


def test_the_ranges_differ_by_model_where_the_checks_do():
    tops = {m: wxlm.settings(m)[6]["maximum"] for m in MODELS}
    assert tops[730] == 336
    widths = {m: wxlm.settings(m)[19]["maximum"] for m in MODELS}
    assert widths[260] == 1024 and len(set(widths.values())) > 1


@pytest.mark.parametrize("model", MODELS)
def test_set_takes_exactly_what_settings_says(peer, model):
    """At each edge of every writable setting: the edge goes out, one step
    beyond is refused with ValueError and never reaches the camera."""
    with wxlm.open(port=peer.path, model=model) as cam:
        for s in wxlm.settings(model):
            if not s["writable"]:
                continue
            choices = [c["value"] for c in s["choices"] or []]
            refused = [s["minimum"] - 1, s["maximum"] + 1]
            refused += [v + 1 for v in choices if v + 1 not in choices and v < s["maximum"]]
            for value in refused:
                with pytest.raises(ValueError, match="setting %d " % s["index"]):
                    cam.set(s["index"], value)
            sent = len(peer.frames)
            for value in {s["minimum"], s["maximum"]}:
                cam.set(s["index"], value)
            assert len(peer.frames) == sent + len({s["minimum"], s["maximum"]})


def test_a_model_that_is_none_is_a_value_error():
    with pytest.raises(ValueError, match="730, 410 or 260, not 999"):
        wxlm.settings(999)


def cli(*args):
    return subprocess.run([os.environ["WXLM_CLI"], *args], capture_output=True, text=True,
                          timeout=30)


@pytest.mark.parametrize("args, model", [
    (["--list-settings", "--json"], 730),
    (["--model", "260", "--list-settings", "--json"], 260),
    (["--list-settings", "--json", "--model", "410"], 410),
])
def test_the_command_line_lists_the_same(args, model):
    run = cli(*args)
    assert run.returncode == 0, run.stderr
    printed = json.loads(run.stdout)
    assert printed["format"] == 1
    assert printed["settings"] == wxlm.settings(model)


def test_the_command_line_refuses_a_model_that_is_none():
    run = cli("--list-settings", "--json", "--model", "999")
    assert run.returncode == 2
    assert run.stdout == ""
    assert 'wxlm-cli: --model takes 730, 410 or 260, not "999"' in run.stderr
