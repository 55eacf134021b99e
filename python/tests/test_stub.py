"""The type stub wxlm.pyi says what the module has: the same public names,
the same members of each class and the same parameters of each call."""

import ast
import pathlib

import wxlm

STUB = pathlib.Path(__file__).resolve().parent.parent / "wxlm.pyi"


def stub():
    return ast.parse(STUB.read_text())


def declared(body):
    """Names a stub body declares: classes, functions and assignments."""
    names = {}
    for node in body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = node
        elif isinstance(node, ast.Assign):
            for target in node.targets:
                names[target.id] = node
    return names


def public(names):
    return {n for n in names if not n.startswith("_")}


def stub_parameters(function):
    a = function.args
    names = [p.arg for p in a.posonlyargs + a.args]
    if a.vararg:
        names.append("*" + a.vararg.arg)
    elif a.kwonlyargs:
        names.append("*")
    return names + [p.arg for p in a.kwonlyargs]


def module_parameters(function):
    """The parameters of pybind11's signature line, "name(a: T, *, b: U = 1) -> R"."""
    line = function.__doc__.splitlines()[0]
    inside = line[line.index("(") + 1:line.rindex(") ->")]
    parts, depth, current = [], 0, ""
    for c in inside:
        depth += c in "[(" and 1 or c in "])" and -1 or 0
        if c == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current)
    return [p.split(":")[0].split("=")[0].strip() for p in parts]


def test_the_stub_has_the_modules_public_names():
    names = declared(stub().body)
    assert public(names) == public(dir(wxlm))
    assert "__version__" in names


def test_the_stub_has_every_error_code():
    codes = declared(declared(stub().body)["ErrorCode"].body)
    assert {n: node.value.value for n, node in codes.items()} == \
        {c.name: c.value for c in wxlm.ErrorCode}


def test_the_stub_has_each_class_members_and_parameters():
    names = declared(stub().body)
    for cls in (wxlm.Camera, wxlm.Comparison):
        members = declared(names[cls.__name__].body)
        assert public(members) == public(dir(cls)), cls.__name__
        for name in public(members):
            if isinstance(getattr(cls, name), property):
                continue
            assert stub_parameters(members[name]) == \
                module_parameters(getattr(cls, name)), name
    for name in public(names):
        if isinstance(names[name], ast.FunctionDef):
            assert stub_parameters(names[name]) == module_parameters(getattr(wxlm, name)), name
