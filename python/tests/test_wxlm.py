import os
import re
import signal
import stat
import threading
import time

import pytest

import wxlm
from conftest import StreamPeer, WirePeer, start_camsim

READ_SETTINGS = 76
SHARED_KEYS = ["TRIGGER POLARITY #7", "TRIGGER POLARITY #8", "Adjust GAIN #15",
               "ADJUST GAIN #16", "PIXEL GAIN #49", "PIXEL GAIN #52"]


def test_read_all_is_keyed_by_unique_names_in_index_order(camsim):
    with wxlm.open(port=camsim) as cam:
        settings = cam.read_all()
    assert len(settings) == READ_SETTINGS
    keys = list(settings)
    assert keys[0] == "HD RESET" and keys[20] == "GAMMA ON/OFF"
    for key in SHARED_KEYS:
        assert key in settings
    assert "TRIGGER POLARITY" not in settings
    assert "(Reserved)" not in settings
    assert all(isinstance(v, int) for v in settings.values())


def test_set_sends_the_exact_message_and_get_reads_it_back(peer):
    with wxlm.open(port=peer.path) as cam:
        cam.set("GAMMA ON/OFF", 1)
        assert cam.get("gamma on/off") == 1
        cam.set(20, 0)
        cam.set("PIXEL GAIN #50", 7)
        assert cam.get(20) == 0
    assert peer.frames == ["01FF0123010000", "01FF8123000000", "01FF0123000000",
                           "01FF1099070000", "01FF8123000000"]


@pytest.mark.parametrize("setting, value, error, text", [
    ("NO SUCH SETTING", 1, ValueError, "no setting is named"),
    ("TRIGGER POLARITY", 1, ValueError, "use an index: 7 8"),
    ("PIXEL GAIN #7", 1, ValueError, "no setting is named"),
    (77, 1, ValueError, "outside 0..76"),
    (-1, 1, ValueError, "outside 0..76"),
    (4, 256, ValueError, re.escape("setting 4 (SHUTTER SPEED): 256 is not one of 0..8, 255")),
    (4, 200, ValueError, "not one of"),
    ("TRIGGER MODE", 3, ValueError, re.escape("3 is not one of 0, 1, 2, 4")),
    ("GAIN LEVEL", 337, ValueError, "outside 0..336 on the WX-LM730"),
    (4, 2 ** 40, ValueError, "does not fit in 32 bits"),
    (4, -2 ** 100, ValueError, "does not fit in 32 bits"),
    (2 ** 100, 1, ValueError, "outside 0..76"),
    (4.0, 1, TypeError, "index or a name"),
    (4, "1", TypeError, "not an int"),
])
def test_usage_errors_never_reach_the_camera(peer, setting, value, error, text):
    with wxlm.open(port=peer.path) as cam:
        with pytest.raises(error, match=text):
            cam.set(setting, value)
    assert peer.frames == []


@pytest.mark.parametrize("kwargs, text", [
    ({}, "name one of port, com and library"),
    ({"port": "/dev/null", "com": 1}, "name one of port, com and library"),
    ({"com": 11}, "from 1 to 10"),
    ({"com": 0}, "from 1 to 10"),
    ({"port": ""}, "not an empty text"),
    ({"port": "/dev/null\0x"}, "NUL"),
    ({"port": "/dev/null", "baud": 4800}, "9600, 19200 or 38400"),
    ({"port": "/dev/null", "model": 999}, "730, 410 or 260"),
    ({"port": "/dev/null", "deadline": 0}, "deadline"),
    ({"port": "/dev/null", "deadline": float("nan")}, "deadline"),
])
def test_open_refuses_what_names_no_camera(kwargs, text):
    with pytest.raises(ValueError, match=text):
        wxlm.open(**kwargs)


def test_a_missing_device_raises_the_open_code_and_says_why(tmp_path):
    with pytest.raises(wxlm.CameraError) as caught:
        wxlm.open(port=str(tmp_path / "nothing"))
    assert caught.value.code == 4
    assert caught.value.message == "ERROR - Can not open communciation port."
    assert "nothing" in caught.value.detail
    assert str(caught.value) == caught.value.message + ": " + caught.value.detail


def test_a_port_where_nothing_answers_raises_the_time_out():
    silent = WirePeer(answer=False)
    try:
        with wxlm.open(port=silent.path) as cam:
            with pytest.raises(wxlm.CameraError) as caught:
                cam.get(20)
            assert caught.type is wxlm.CameraError
            assert caught.value.code == 5
            assert str(caught.value) == \
                "ERROR - Communication time out detected.\nCheck the connection."
    finally:
        silent.close()


def test_a_line_that_hangs_up_raises_the_io_code():
    gone = WirePeer()
    with wxlm.open(port=gone.path) as cam:
        assert cam.get(20) == 0
        gone.close()
        with pytest.raises(wxlm.CameraError) as caught:
            cam.get(20)
        assert caught.value.code == 11
        assert str(caught.value) == "ERROR - Serial communication I/O error."


def test_the_deadline_bounds_each_call():
    silent = WirePeer(answer=False)
    try:
        with wxlm.open(port=silent.path, deadline=0.3) as cam:
            # Each call has its own bound: the second is cut short too,
            # rather than refused because the first one's time is gone.
            for _ in range(2):
                with pytest.raises(wxlm.DeadlineExceeded) as caught:
                    cam.read_all()
                assert caught.value.code == 5
                assert "deadline of 0.3 s" in str(caught.value)
                assert isinstance(caught.value, wxlm.CameraError)
    finally:
        silent.close()


def test_other_threads_run_while_the_line_waits():
    slow = WirePeer(byte_delay=0.002)
    counted = 0
    done = threading.Event()

    def count():
        nonlocal counted
        while not done.is_set():
            counted += 1

    try:
        with wxlm.open(port=slow.path) as cam:
            counter = threading.Thread(target=count)
            counter.start()
            settings = cam.read_all()
            done.set()
            counter.join()
        assert len(settings) == READ_SETTINGS
        # The peer itself is a Python thread: the read could not have gone
        # through unless the lock was let go while the module waited.
        assert len(slow.frames) == READ_SETTINGS
        assert counted > 10000
    finally:
        slow.close()


# Unstopped, each call below waits out the protocol's time-outs (4 s for a
# silent port, a minute for one that streams bytes); Ctrl+C ends it within a
# fraction of a second. Only a wait that misses the signal breaks this bound.
INTERRUPTED_WITHIN = 2.0


def ctrl_c_after(seconds):
    """Sends this process SIGINT after a while, as Ctrl+C does; returns a
    dict that holds the moment it was sent."""
    sent = {}

    def fire():
        time.sleep(seconds)
        sent["at"] = time.monotonic()
        os.kill(os.getpid(), signal.SIGINT)

    threading.Thread(target=fire, daemon=True).start()
    return sent


@pytest.mark.parametrize("make_peer, call", [
    (StreamPeer, lambda cam: cam.get(20)),
    (StreamPeer, lambda cam: cam.read_all()),
    (lambda: WirePeer(answer=False), lambda cam: cam.set(20, 1)),
    (lambda: WirePeer(answer=False), lambda cam: cam.transact("01FF8104000000")),
], ids=["get on a stream", "read_all on a stream", "set on a silent port",
        "transact on a silent port"])
def test_ctrl_c_ends_a_call_at_once(make_peer, call):
    line = make_peer()
    try:
        with wxlm.open(port=line.path) as cam:
            sent = ctrl_c_after(0.5)
            with pytest.raises(KeyboardInterrupt):
                call(cam)
            assert time.monotonic() - sent["at"] < INTERRUPTED_WITHIN
    finally:
        line.close()


def test_after_ctrl_c_the_next_call_finds_the_line_clean():
    slow = WirePeer(byte_delay=0.002)
    try:
        with wxlm.open(port=slow.path) as cam:
            cam.set(20, 1)
            ctrl_c_after(0.3)
            with pytest.raises(KeyboardInterrupt):
                cam.read_all()
            read = len(slow.frames)
            assert 1 < read < 1 + READ_SETTINGS
            # The read stopped in the middle of an exchange; the next call
            # gets its own answer, not a late one of the read.
            assert cam.get(20) == 1
            assert slow.frames[-1] == "01FF8123000000"
    finally:
        slow.close()


def test_a_second_call_from_another_thread_is_refused_not_mixed_in():
    slow = WirePeer(byte_delay=0.005)
    try:
        with wxlm.open(port=slow.path) as cam:
            result = {}
            reader = threading.Thread(target=lambda: result.update(s=cam.read_all()))
            reader.start()
            while not slow.frames:
                time.sleep(0.001)
            with pytest.raises(RuntimeError, match="in use by another thread"):
                cam.get(20)
            with pytest.raises(RuntimeError, match="in use by another thread"):
                cam.close()
            reader.join()
            assert len(result["s"]) == READ_SETTINGS
        # Every frame on the line is a read of read_all's, in order.
        assert all(f[4] in "89" for f in slow.frames)
    finally:
        slow.close()


def test_com_ports_are_mapped_as_the_programs_map_them(peer, monkeypatch):
    monkeypatch.setenv("WXLM_COM3", peer.path)
    with wxlm.open(com=3, baud=19200) as cam:
        cam.set("GAMMA ON/OFF", 1)
    assert peer.frames == ["01FF0123010000"]


def test_a_closed_camera_refuses_calls(peer):
    cam = wxlm.open(port=peer.path)
    cam.close()
    cam.close()
    assert cam.closed
    with pytest.raises(ValueError, match="closed"):
        cam.get(20)


def test_files_round_trip_and_write_all_sends_them(camsim, tmp_path):
    path = tmp_path / "day.wx"
    with wxlm.open(port=camsim) as cam:
        cam.set("GAMMA LEVEL", 77)
        wxlm.save(str(path), cam.read_all())
        assert path.stat().st_size == 332
        loaded = wxlm.load(str(path))
        assert len(loaded) == 77 and loaded["GAMMA LEVEL"] == 77
        loaded["GAMMA LEVEL"] = 99
        cam.write_all(loaded)
        assert cam.get("GAMMA LEVEL") == 99


def full_settings():
    """Every setting the camera is read for, by index: GAMMA ON/OFF on, the
    partial-scan window from line 1, one line high."""
    return {i: 1 if i in (18, 19, 20) else 0 for i in range(READ_SETTINGS)}


def test_save_checks_the_settings_and_keeps_the_old_file(tmp_path):
    target = tmp_path / "golden.wx"
    target.write_bytes(b"old")
    os.chmod(target, 0o640)
    with pytest.raises(ValueError, match="lack"):
        wxlm.save(str(target), {"GAMMA ON/OFF": 1})
    with pytest.raises(ValueError, match="no setting is named"):
        wxlm.save(str(target), {**full_settings(), "NO SUCH": 1})
    assert target.read_bytes() == b"old"
    for special in ["/dev/null", str(tmp_path)]:
        with pytest.raises(OSError, match="cannot save"):
            wxlm.save(special, full_settings())
    wxlm.save(str(target), full_settings())
    assert stat.S_IMODE(target.stat().st_mode) == 0o640
    assert wxlm.load(str(target))["GAMMA ON/OFF"] == 1


@pytest.mark.parametrize("content, error, text", [
    (None, OSError, "cannot read"),
    (b"\x17WX-R70 Data Version9.99" + bytes(308), ValueError, ""),
    (b"\x17WX-R70 Data Version1.00" + bytes(10), ValueError,
     "not a settings file: shorter than the 332 bytes"),
    # A good file with anything after it is no settings file either.
    (b"\x17WX-R70 Data Version1.00" + bytes(308 + 300), ValueError,
     "not a settings file: longer than the 332 bytes"),
])
def test_load_raises_for_files_that_are_no_settings(tmp_path, content, error, text):
    path = tmp_path / "bad.wx"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(error, match=text):
        wxlm.load(str(path))


def test_a_set_with_values_outside_its_settings_goes_nowhere(peer, tmp_path):
    good = tmp_path / "good.wx"
    wxlm.save(str(good), full_settings())
    settings = wxlm.load(str(good))
    settings["AGC ON/OFF"] = -5
    settings["FLASH/VD"] = -99999
    settings["CAMERA INFORMATIION #69"] = -1  # the unit's own: never sent
    with wxlm.open(port=peer.path) as cam:
        with pytest.raises(ValueError) as raised:
            cam.write_all(settings)
    assert str(raised.value) == (
        "nothing was sent: values are outside what the settings take\n"
        "setting 3 (FLASH/VD): -99999 is outside 0..2\n"
        "setting 5 (AGC ON/OFF): -5 is outside 0..3")
    assert peer.frames == []

    # A file that would not open again is not saved; the old one stays.
    bad = {**full_settings(), 1: 3}
    with pytest.raises(ValueError, match=re.escape(
            "nothing was saved: a value is outside what the settings take\n"
            "setting 1 (TRIGGER MODE): 3 is not one of 0, 1, 2, 4")):
        wxlm.save(str(good), bad)
    with pytest.raises(ValueError, match="outside 1..1024 on the WX-LM260"):
        wxlm.save(str(good), {**full_settings(), 19: 2050}, model=260)
    assert wxlm.load(str(good))["TRIGGER MODE"] == 0
    wxlm.save(str(good), {**full_settings(), 19: 2050}, model=730)


def test_a_golden_set_written_to_another_unit_compares_equal(camsim, other_unit, tmp_path):
    golden = tmp_path / "golden.wx"
    with wxlm.open(port=camsim) as cam:
        cam.set("GAMMA LEVEL", 77)
        wxlm.save(str(golden), cam.read_all())
    with wxlm.open(port=other_unit) as cam:
        assert wxlm.diff(wxlm.load(str(golden)), cam.read_all())
        cam.write_all(wxlm.load(str(golden)))
        back = cam.read_all()
    same = wxlm.diff(wxlm.load(str(golden)), back)
    assert not same and len(same) == 0 and list(same) == []
    assert same.rule == "the 46 settings a write of all settings sets"
    # Asked for, the unit's own serial number shows.
    everything = wxlm.diff(wxlm.load(str(golden)), back, all=True)
    assert everything.rule == "all 76 settings both hold"
    assert everything and all(key.startswith("CAMERA INFORMATIION") for key, _, _ in everything)
    with pytest.raises(ValueError, match="the second settings lack"):
        wxlm.diff(back, {"GAMMA ON/OFF": 1})


def test_write_all_wants_every_setting_a_file_carries(peer):
    with wxlm.open(port=peer.path) as cam:
        with pytest.raises(ValueError, match="lack"):
            cam.write_all({"GAMMA ON/OFF": 1})
        with pytest.raises(ValueError, match="given twice"):
            cam.write_all({20: 1, "GAMMA ON/OFF": 1})
    assert peer.frames == []


def test_detect_names_where_a_camera_answered(camsim, tmp_path):
    found = wxlm.detect(port=[camsim, str(tmp_path / "none")], baud=9600)
    assert found == [(camsim, camsim, 9600, "WX-LM730PCL")]
    # Each port once, in the order given, however often it is named.
    link = tmp_path / "camera"
    link.symlink_to(camsim)
    found = wxlm.detect(port=[camsim, str(link), camsim], baud=9600)
    assert found == [(camsim, camsim, 9600, "WX-LM730PCL")]


def test_a_library_camera_has_the_process_to_itself(peer):
    library = os.environ["WXLM_SIM_LIBRARY"]
    with wxlm.open(library=library) as cam:
        assert len(cam.read_all()) == READ_SETTINGS
        with pytest.raises(RuntimeError, match="close it first"):
            wxlm.open(port=peer.path)
    with wxlm.open(port=peer.path):
        with pytest.raises(RuntimeError, match="close the other cameras first"):
            wxlm.open(library=library)
    assert wxlm.detect(library=library) == [("library", library, None, "WX-LM730PCL")]


def test_a_camera_inherited_by_a_forked_process_is_closed_there():
    # The fork comes while another thread of the parent is inside a call:
    # the child finds the camera closed, says why, and close() works; the
    # parent's call goes on undisturbed, its line untouched by the child.
    peer = WirePeer(byte_delay=0.001)
    try:
        cam = wxlm.open(port=peer.path)
        inside = threading.Event()
        result = {}

        def read():
            inside.set()
            result["settings"] = cam.read_all()

        reader = threading.Thread(target=read)
        reader.start()
        inside.wait()
        while len(peer.frames) < 3:
            time.sleep(0.005)
        pid = os.fork()
        if pid == 0:
            code = 0
            try:
                if not cam.closed:
                    code = 1
                try:
                    cam.get("GAMMA ON/OFF")
                    code = 2
                except ValueError as e:
                    if "opened by process %d" % os.getppid() not in str(e):
                        code = 3
                cam.close()
                cam.close()
            except BaseException:
                code = 4
            os._exit(code)
        # A child that hangs on the camera would hang the suite: a bound
        # that only a hang reaches.
        status = None
        for _ in range(1000):
            done, status = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                break
            time.sleep(0.01)
        else:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            pytest.fail("the forked process hung on the inherited camera")
        assert os.waitstatus_to_exitcode(status) == 0
        reader.join()
        assert len(result["settings"]) == READ_SETTINGS
        assert not cam.closed
        cam.set("GAMMA ON/OFF", 1)
        assert cam.get("GAMMA ON/OFF") == 1
        cam.close()
    finally:
        peer.close()


def test_four_cameras_are_brought_up_at_once_from_threads(tmp_path):
    """A golden set written into four cameras, each from a thread of its own:
    every camera ends up holding it, and the lines run side by side, not one
    after another (each write was still under way when every other began)."""
    from concurrent.futures import ThreadPoolExecutor

    processes, ports = [], []
    for n in range(4):
        link = tmp_path / f"cam{n}"
        processes.append(start_camsim(link, "--serial-number", f"1000000{n}"))
        ports.append(str(link))
    try:
        with wxlm.open(port=ports[0]) as cam:
            cam.set("GAMMA LEVEL", 77)
            golden = cam.read_all()
        spans = {}

        def bring_up(port):
            with wxlm.open(port=port) as cam:
                began = time.monotonic()
                cam.write_all(golden)
                spans[port] = (began, time.monotonic())
                return wxlm.diff(golden, cam.read_all())

        with ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(bring_up, ports))
        assert [len(r) for r in results] == [0, 0, 0, 0]
        last_begin = max(b for b, _ in spans.values())
        first_end = min(e for _, e in spans.values())
        assert last_begin < first_end, spans
    finally:
        for process in processes:
            process.terminate()
            process.wait(10)


@pytest.mark.parametrize("kind", ["rfc2217", "tcp"])
def test_a_camera_served_over_the_network_is_opened_by_its_name(served, kind):
    with wxlm.open(port=served(kind)) as cam:
        assert cam.port == served(kind)
        cam.set("GAMMA LEVEL", 42)
        assert cam.read_all()["GAMMA LEVEL"] == 42


def test_a_server_that_went_away_is_an_os_error_and_is_found_again(served):
    served.stop()
    with pytest.raises(wxlm.PortError, match="connection refused by 127.0.0.1:") as refused:
        wxlm.open(port=served("rfc2217"))
    assert isinstance(refused.value, OSError)
    served.start()
    with wxlm.open(port=served("rfc2217")) as cam:
        assert cam.get("GAMMA LEVEL") == 128
