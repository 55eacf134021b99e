"""Types of the module wxlm: remote control of the WX-LM730, WX-LM410 and
WX-LM260 cameras over their serial control channel."""

import enum
import os
from collections.abc import Iterator, Mapping
from types import TracebackType
from typing import Literal, TypedDict

__version__: str

_StrPath = str | bytes | os.PathLike[str] | os.PathLike[bytes]
_Setting = int | str
_Model = Literal[730, 410, 260]

class ErrorCode(enum.IntEnum):
    NONE = 0
    SOFTWARE = 1
    PORT_NUMBER = 2
    PORT_NOT_OPEN = 3
    CANNOT_OPEN = 4
    TIMEOUT = 5
    BYTE_COUNT = 6
    OVERLAP = 7
    PURGE = 8
    BREAK = 9
    FRAMING = 10
    IO = 11
    MODE = 12
    OVERRUN = 13
    RX_OVERFLOW = 14
    PARITY = 15
    TX_FULL = 16
    NOT_SELECTED = 17
    DEVICE_TIMEOUT = 18
    OUT_OF_PAPER = 19
    UNEXPECTED_CHARACTER = 20
    REPLY_SIZE = 21
    NO_STX = 22
    NO_ETX = 23
    NOT_HEX = 24
    CHECKSUM = 25
    MESSAGE_SIZE = 26
    REPLY_TOO_LONG = 27

class CameraError(Exception):
    code: ErrorCode
    message: str
    detail: str | None

class PortError(CameraError, OSError): ...
class DeadlineExceeded(CameraError, TimeoutError): ...

class _Choice(TypedDict):
    value: int
    text: str | None

_SettingInfo = TypedDict(
    "SettingInfo",
    {
        "index": int,
        "key": str,
        "name": str,
        "readable": bool,
        "writable": bool,
        "minimum": int,
        "maximum": int,
        "default": int,
        "choices": list[_Choice] | None,
        "unit": str | None,
    },
)

class Camera:
    @property
    def closed(self) -> bool: ...
    @property
    def port(self) -> str: ...
    @property
    def baud(self) -> int | None: ...
    @property
    def model(self) -> int: ...
    def read_all(self, *, timeout: float | None = None) -> dict[str, int]: ...
    def get(self, setting: _Setting, *, timeout: float | None = None) -> int: ...
    def set(self, setting: _Setting, value: int, *, timeout: float | None = None) -> None: ...
    def write_all(
        self, settings: Mapping[_Setting, int], *, timeout: float | None = None
    ) -> None: ...
    def send(self, message: str, *, timeout: float | None = None) -> None: ...
    def transact(self, message: str, *, timeout: float | None = None) -> str: ...
    def close(self) -> None: ...
    def __enter__(self) -> Camera: ...
    def __exit__(
        self,
        exc_type: type[BaseException] | None,
        exc_value: BaseException | None,
        traceback: TracebackType | None,
    ) -> None: ...

class Comparison:
    @property
    def rule(self) -> str: ...
    @property
    def differences(self) -> list[tuple[str, int, int]]: ...
    def __len__(self) -> int: ...
    def __bool__(self) -> bool: ...
    def __iter__(self) -> Iterator[tuple[str, int, int]]: ...

def open(
    *,
    port: _StrPath | None = None,
    com: int | None = None,
    library: _StrPath | None = None,
    baud: Literal[9600, 19200, 38400] = 9600,
    model: _Model = 730,
    deadline: float | None = None,
) -> Camera: ...
def detect(
    *,
    port: _StrPath | list[_StrPath] | tuple[_StrPath, ...] | None = None,
    com: int | list[int] | tuple[int, ...] | None = None,
    library: _StrPath | list[_StrPath] | tuple[_StrPath, ...] | None = None,
    baud: Literal[9600, 19200, 38400] | None = None,
) -> list[tuple[str, str, int | None, str]]: ...
def settings(model: _Model = 730) -> list[_SettingInfo]: ...
def load(path: _StrPath) -> dict[str, int]: ...
def save(path: _StrPath, settings: Mapping[_Setting, int], model: _Model = 730) -> None: ...
def diff(
    first: Mapping[_Setting, int], second: Mapping[_Setting, int], *, all: bool = False
) -> Comparison: ...
