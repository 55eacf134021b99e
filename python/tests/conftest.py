"""Cameras for the tests of the wxlm module: the simulated camera of this
project behind a pseudo-terminal, and a small camera of the tests' own on a
pseudo-terminal that records every frame and answers as slowly as asked."""

import os
import socket
import subprocess
import threading
import time
import tty

import pytest

ENQ, ACK, STX, ETX = 0x05, 0x06, 0x02, 0x03


def checksum(data):
    return b"%02X" % (255 - (sum(data) & 0xFF))


class WirePeer:
    """Answers the protocol on a pseudo-terminal: ACK to ENQ and to every
    frame, and to a read command a reply frame with the data last written
    to that register (000000 if none). Each byte it sends waits byte_delay
    seconds first. answer=False makes it a port where nothing answers."""

    def __init__(self, byte_delay=0.0, answer=True):
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        # Kept open so the terminal stays raw between the program's opens.
        self._slave = slave
        self.byte_delay = byte_delay
        self.answer = answer
        self.frames = []
        self.registers = {}
        self._stop = False
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _send(self, data):
        for b in data:
            if self.byte_delay:
                time.sleep(self.byte_delay)
            os.write(self.master, bytes([b]))

    def _read(self):
        while not self._stop:
            try:
                b = os.read(self.master, 1)
            except OSError:
                return None
            if b:
                return b[0]
        return None

    def _serve(self):
        try:
            self._answer()
        except OSError:
            pass  # the terminal was closed under it

    def _answer(self):
        while not self._stop:
            b = self._read()
            if b is None:
                return
            if not self.answer:
                continue
            if b == ENQ:
                self._send([ACK])
            elif b == STX:
                text = bytearray()
                while (c := self._read()) not in (None, ETX):
                    text.append(c)
                self._read()
                self._read()
                message = text.decode()
                self.frames.append(message)
                self._send([ACK])
                key = (message[0:2], int(message[4:6], 16) & 0x7F, message[6:8])
                if int(message[4:6], 16) & 0x80:
                    data = self.registers.get(key, "000000").encode()
                    frame = bytes([STX]) + data + bytes([ETX])
                    self._send(frame + checksum(frame))
                else:
                    self.registers[key] = message[8:14]

    def close(self):
        self._stop = True
        os.close(self.master)
        os.close(self._slave)


@pytest.fixture
def peer():
    p = WirePeer()
    yield p
    p.close()


def start_camsim(link, *options):
    """Starts the project's simulated camera with a link to its terminal."""
    process = subprocess.Popen([os.environ["WXLM_CAMSIM"], "--link", str(link), *options])
    for _ in range(500):
        if link.exists():
            return process
        time.sleep(0.01)
    process.kill()
    pytest.fail("the simulated camera did not start")


@pytest.fixture
def camsim(tmp_path):
    """The project's simulated camera; yields the path of its terminal."""
    link = tmp_path / "cam"
    process = start_camsim(link)
    yield str(link)
    process.terminate()
    process.wait(10)


@pytest.fixture
def other_unit(tmp_path):
    """A second simulated camera of the same model, with a serial number of
    its own; yields the path of its terminal."""
    link = tmp_path / "other"
    process = start_camsim(link, "--serial-number", "87654321")
    yield str(link)
    process.terminate()
    process.wait(10)


class StreamPeer:
    """A port where something chatters that is no camera: it sends one
    byte over and over, as fast as the terminal takes it, and throws away
    whatever it is sent."""

    def __init__(self, value=ACK):
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        self._slave = slave
        self._stop = False
        self._threads = [threading.Thread(target=self._send, args=(bytes([value]) * 64,),
                                          daemon=True),
                         threading.Thread(target=self._drop, daemon=True)]
        for thread in self._threads:
            thread.start()

    def _send(self, chunk):
        try:
            while not self._stop:
                os.write(self.master, chunk)
        except OSError:
            pass

    def _drop(self):
        try:
            while not self._stop:
                os.read(self.master, 256)
        except OSError:
            pass

    def close(self):
        self._stop = True
        os.close(self.master)
        os.close(self._slave)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@pytest.fixture
def served(tmp_path):
    """The project's simulated camera served by ser2net on loopback, as a
    headless PC beside a machine serves a camera's port; yields a function
    that gives the network name of one kind ("rfc2217" or "tcp"), and the
    server's stop and start as attributes."""
    link = tmp_path / "served"
    camera = start_camsim(link)
    device = os.path.realpath(link)
    ports = {"tcp": free_port(), "rfc2217": free_port()}
    config = tmp_path / "ser2net.yaml"
    stack = {"tcp": "tcp(nodelay)", "rfc2217": "telnet(rfc2217),tcp(nodelay)"}
    config.write_text("%YAML 1.1\n---\n" + "".join(
        f"connection: &{kind}\n"
        f"  accepter: {stack[kind]},127.0.0.1,{port}\n"
        f"  connector: serialdev,{device},9600n81,local\n"
        "  options:\n    chardelay: false\n" for kind, port in ports.items()))
    server = {}

    def start():
        server["process"] = subprocess.Popen(
            ["/usr/sbin/ser2net", "-n", "-u", "-c", str(config), "-P", str(tmp_path / "pid")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(500):
            try:
                socket.create_connection(("127.0.0.1", ports["tcp"]), 0.1).close()
                # A connection just closed leaves the device to ser2net for a moment.
                time.sleep(0.3)
                return
            except OSError:
                time.sleep(0.01)
        pytest.fail("ser2net did not start (scripts/install-deps installs it)")

    def stop():
        server["process"].terminate()
        server["process"].wait(10)

    def name(kind):
        return f"{kind}://127.0.0.1:{ports[kind]}"

    start()
    name.start, name.stop = start, stop
    yield name
    stop()
    camera.terminate()
    camera.wait(10)
