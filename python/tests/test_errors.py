"""What a production-line script catches: the program's failures by kind,
with the reason in the text a test report shows."""

import fcntl
import os
import pathlib
import types

import pytest

import wxlm
from conftest import WirePeer


def test_error_codes_are_named_ints_of_the_whole_register():
    codes = list(wxlm.ErrorCode)
    assert [int(c) for c in codes] == list(range(28))
    assert wxlm.ErrorCode.CANNOT_OPEN == 4 and wxlm.ErrorCode(5) is wxlm.ErrorCode.TIMEOUT
    assert wxlm.ErrorCode.MESSAGE_SIZE == 26 and wxlm.ErrorCode.REPLY_TOO_LONG == 27
    assert all(c.name.isupper() for c in codes)


def test_a_missing_port_is_an_os_error_with_its_reason(tmp_path):
    missing = tmp_path / "ttyNone"
    with pytest.raises(OSError) as caught:
        wxlm.open(port=missing)
    error = caught.value
    assert isinstance(error, wxlm.PortError) and isinstance(error, wxlm.CameraError)
    assert error.code is wxlm.ErrorCode.CANNOT_OPEN
    assert str(error).startswith("ERROR - Can not open communciation port.: ")
    assert str(missing) in str(error)


def test_a_port_held_by_another_program_is_an_os_error_that_says_so():
    peer = WirePeer()
    holder = os.open(peer.path, os.O_RDWR | os.O_NOCTTY)
    try:
        fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
        with pytest.raises(OSError) as caught:
            wxlm.open(port=peer.path)
        assert caught.type is wxlm.PortError
        assert str(caught.value) == ("ERROR - Can not open communciation port.: " +
                                     caught.value.detail)
        assert "in use by another program" in caught.value.detail
        fcntl.flock(holder, fcntl.LOCK_UN)
        with wxlm.open(port=peer.path) as cam:
            cam.set("GAMMA ON/OFF", 1)
    finally:
        os.close(holder)
        peer.close()
    assert peer.frames == ["01FF0123010000"]


def test_a_silent_camera_with_a_short_deadline_is_a_timeout_error():
    silent = WirePeer(answer=False)
    try:
        with wxlm.open(port=silent.path, deadline=0.2) as cam:
            with pytest.raises(TimeoutError) as caught:
                cam.get("GAMMA ON/OFF")
        assert caught.type is wxlm.DeadlineExceeded
        assert caught.value.code is wxlm.ErrorCode.TIMEOUT
        assert "deadline of 0.2 s" in str(caught.value)
    finally:
        silent.close()


def test_a_camera_failure_that_is_no_port_problem_stays_a_camera_error():
    silent = WirePeer(answer=False)
    try:
        with wxlm.open(port=silent.path) as cam:
            with pytest.raises(wxlm.CameraError) as caught:
                cam.send("0" * 23)
        assert not isinstance(caught.value, OSError)
        assert caught.value.code is wxlm.ErrorCode.MESSAGE_SIZE
        assert str(caught.value) == "ERROR - Illegal message size of transmission data. "
    finally:
        silent.close()


@pytest.mark.parametrize("call", [
    lambda cam: wxlm.open(port=7),
    lambda cam: wxlm.open(port="/dev/null", baud="9600"),
    lambda cam: wxlm.open(port="/dev/null", deadline="1"),
    lambda cam: wxlm.open(library=5),
    lambda cam: wxlm.detect(port=[1, 2]),
    lambda cam: wxlm.detect(com=["1"]),
    lambda cam: wxlm.detect(baud="9600"),
    lambda cam: wxlm.load(3),
    lambda cam: wxlm.save(3, {}),
    lambda cam: wxlm.save("/tmp/never.wx", [("GAMMA ON/OFF", 1)]),
    lambda cam: wxlm.save("/tmp/never.wx", {}, model="730"),
    lambda cam: wxlm.diff([], {}),
    lambda cam: wxlm.diff({}, {}, all="yes"),
    lambda cam: wxlm.settings("730"),
    lambda cam: cam.get(1.5),
    lambda cam: cam.get(None),
    lambda cam: cam.set(20, 1.0),
    lambda cam: cam.write_all([(20, 1)]),
    lambda cam: cam.send(14),
    lambda cam: cam.transact(None),
    lambda cam: cam.get(20, timeout="1"),
])
def test_a_wrong_type_is_a_type_error(peer, call):
    with wxlm.open(port=peer.path) as cam:
        with pytest.raises(TypeError):
            call(cam)
    assert peer.frames == []
