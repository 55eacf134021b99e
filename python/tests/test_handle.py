"""A camera handle as a production-line script uses it: what it says it
is, a bound on each call, the bytes in the script's log, paths and
read-only mappings."""

import logging
import os
import pathlib
import re
import subprocess
import sys
import threading
import types

import pytest

import wxlm
from conftest import WirePeer

TRACE_LINE = re.compile(r"^ {0,7}\d+ ms (->|<-)( [0-9A-F]{2})+$")


def test_a_camera_says_where_it_is_and_what_model(peer, monkeypatch):
    with wxlm.open(port=pathlib.Path(peer.path), baud=19200, model=410) as cam:
        assert (cam.port, cam.baud, cam.model) == (peer.path, 19200, 410)
        assert repr(cam) == "<wxlm.Camera port=%r baud=19200 model=410>" % peer.path
        for name in ("port", "baud", "model"):
            with pytest.raises(AttributeError):
                setattr(cam, name, 1)
    assert repr(cam).endswith(" closed>")
    monkeypatch.setenv("WXLM_COM4", peer.path)
    with wxlm.open(com=4) as cam:
        assert (cam.port, cam.baud, cam.model) == ("COM4", 9600, 730)


def test_a_library_camera_has_no_speed():
    with wxlm.open(library=os.environ["WXLM_SIM_LIBRARY"]) as cam:
        assert cam.baud is None and "baud=None" in repr(cam)


def test_timeout_bounds_one_call_and_the_next_keeps_the_open_deadline():
    silent = WirePeer(answer=False)
    try:
        with wxlm.open(port=silent.path, deadline=30) as cam:
            settings = {i: 1 if i in (18, 19, 20) else 0 for i in range(76)}
            for call in (lambda: cam.get(20, timeout=0.2),
                         lambda: cam.set(20, 1, timeout=0.2),
                         lambda: cam.read_all(timeout=0.2),
                         lambda: cam.write_all(settings, timeout=0.2),
                         lambda: cam.transact("01FF8123000000", timeout=0.2),
                         lambda: cam.send("01FF0123010000", timeout=0.2)):
                with pytest.raises(TimeoutError, match="deadline of 0.2 s"):
                    call()
        # Without a deadline of open(), a call after one with a timeout
        # waits out the protocol's own time-outs: a camera failure, not a
        # deadline left over from the call before.
        with wxlm.open(port=silent.path) as cam:
            with pytest.raises(TimeoutError):
                cam.get(20, timeout=0.1)
            with pytest.raises(wxlm.CameraError) as caught:
                cam.get(20)
            assert caught.type is wxlm.CameraError
            assert caught.value.code is wxlm.ErrorCode.TIMEOUT
    finally:
        silent.close()


@pytest.mark.parametrize("timeout", [0, -1, float("inf"), 1e7])
def test_a_timeout_that_is_no_time_is_refused(peer, timeout):
    with wxlm.open(port=peer.path) as cam:
        with pytest.raises(ValueError, match="timeout takes seconds"):
            cam.get(20, timeout=timeout)
    assert peer.frames == []


def test_the_bytes_go_to_the_log_only_at_debug(peer, caplog):
    with wxlm.open(port=peer.path) as cam:
        with caplog.at_level(logging.INFO, logger="wxlm"):
            cam.set("GAMMA ON/OFF", 1)
        assert caplog.records == []
        with caplog.at_level(logging.DEBUG, logger="wxlm"):
            cam.set("GAMMA ON/OFF", 0)
    records = [r for r in caplog.records if r.name == "wxlm"]
    lines = [r.getMessage() for r in records]
    assert lines and all(TRACE_LINE.match(line) for line in lines), lines
    assert all(r.levelno == logging.DEBUG and r.port == peer.path for r in records)
    # ENQ, ACK, then the frame of "01FF0123000000" with its checksum.
    assert lines[0].endswith("-> 05") and lines[1].endswith("<- 06")
    frame = "".join(line.split("-> ")[1].replace(" ", "") for line in lines if "-> " in line)
    assert bytes.fromhex(frame[2:]).startswith(b"\x0201FF0123000000\x03")
    # Logged from the line's own thread, each record whole.
    assert {r.threadName for r in records} != {threading.current_thread().name}


def test_a_handler_that_fails_does_not_fail_the_call(peer, caplog, monkeypatch):
    class Broken(logging.Handler):
        def emit(self, record):
            raise RuntimeError("the handler broke")

    unraisable = []
    monkeypatch.setattr(sys, "unraisablehook", unraisable.append)
    logger = logging.getLogger("wxlm")
    broken = Broken()
    logger.addHandler(broken)
    try:
        with caplog.at_level(logging.DEBUG, logger="wxlm"):
            with wxlm.open(port=peer.path) as cam:
                cam.set("GAMMA ON/OFF", 1)
                assert cam.get("GAMMA ON/OFF") == 1
    finally:
        logger.removeHandler(broken)
    assert unraisable and all(isinstance(u.exc_value, RuntimeError) for u in unraisable)


def test_files_take_paths_and_write_all_any_mapping(camsim, tmp_path):
    path = tmp_path / "day.wx"
    with wxlm.open(port=camsim) as cam:
        wxlm.save(path, cam.read_all())
        loaded = wxlm.load(path)
        assert wxlm.load(str(path).encode()) == loaded
        frozen = types.MappingProxyType({**loaded, "GAMMA LEVEL": 99})
        cam.write_all(frozen)
        assert cam.get("GAMMA LEVEL") == 99
        assert not wxlm.diff(frozen, cam.read_all())
        wxlm.save(path, frozen)
    assert wxlm.load(path)["GAMMA LEVEL"] == 99


def test_the_log_reads_as_the_command_lines_trace(camsim, caplog):
    def shape(line):
        return re.sub(r"^ *\d+ ms", "ms", line)

    run = subprocess.run([os.environ["WXLM_CLI"], "--trace", "--port", camsim,
                          "set", "GAMMA LEVEL", "77"], capture_output=True, text=True, timeout=30)
    assert run.returncode == 0, run.stderr
    traced = [shape(line) for line in run.stderr.splitlines() if TRACE_LINE.match(line)]
    with wxlm.open(port=camsim) as cam:
        with caplog.at_level(logging.DEBUG, logger="wxlm"):
            cam.set("GAMMA LEVEL", 77)
    logged = [shape(r.getMessage()) for r in caplog.records if r.name == "wxlm"]
    assert traced and logged == traced
