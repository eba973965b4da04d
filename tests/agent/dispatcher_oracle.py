#!/usr/bin/env python3
"""Judges the MCP dispatcher's replies with Python's own JSON reader, so that a fault of the
project's JSON parser cannot hide in the test's oracle.

Usage: dispatcher_oracle.py EXCHANGES MAXIMUM_MESSAGE_BYTES MAXIMUM_NESTING

EXCHANGES holds one line per message: the message's bytes in hexadecimal, a space, and the
reply's bytes in hexadecimal, or "-" when there was no reply. Prints one line for each reply
that is not what JSON-RPC 2.0 asks for that message; prints nothing when every reply holds.
"""

import json
import math
import sys

INVALID = object()
# The codes the dispatcher may answer a well-formed request with: invalid parameters, unknown
# method, unsupported protocol revision.
REQUEST_CODES = {-32602, -32601, -32022}


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def finite_float(text):
    value = float(text)
    if not math.isfinite(value):
        raise ValueError("number overflow: " + text)
    return value


def bounded_int(text):
    value = int(text)
    float(value)  # an integer beyond the range of a double cannot be held
    return value


def nesting(value):
    """The depth of nested arrays and objects, counting the outermost one as 1."""
    deepest = 0
    pending = [(value, 1)]
    while pending:
        current, depth = pending.pop()
        if isinstance(current, dict):
            deepest = max(deepest, depth)
            pending.extend((item, depth + 1) for item in current.values())
        elif isinstance(current, list):
            deepest = max(deepest, depth)
            pending.extend((item, depth + 1) for item in current)
    return deepest


def sound_strings(value):
    """False when a text (or key) holds a lone surrogate, which is no Unicode text."""
    pending = [value]
    while pending:
        current = pending.pop()
        texts = []
        if isinstance(current, dict):
            texts = list(current.keys())
            pending.extend(current.values())
        elif isinstance(current, list):
            pending.extend(current)
        elif isinstance(current, str):
            texts = [current]
        for text in texts:
            try:
                text.encode("utf-8")
            except UnicodeEncodeError:
                return False
    return True


def read(data, maximum_nesting):
    try:
        value = json.loads(data.decode("utf-8"), parse_constant=refuse_constant,
                           parse_float=finite_float, parse_int=bounded_int)
    except (ValueError, ArithmeticError, RecursionError):
        return INVALID
    if nesting(value) > maximum_nesting or not sound_strings(value):
        return INVALID
    return value


def is_request_id(value):
    if isinstance(value, bool):
        return False
    if isinstance(value, (str, int)):
        return True
    return isinstance(value, float) and math.isfinite(value) and value == round(value)


def same_id(echoed, sent):
    if isinstance(echoed, str) or isinstance(sent, str):
        return isinstance(echoed, str) and isinstance(sent, str) and echoed == sent
    return is_request_id(echoed) and echoed == sent


def expected(message, maximum_bytes, maximum_nesting):
    """("none",) for a notification, ("error", code) for a refusal with a null id, or
    ("answer", id) for a request answered with its id."""
    if len(message) > maximum_bytes:
        return ("error", -32600)
    value = read(message, maximum_nesting)
    if value is INVALID or not isinstance(value, (dict, list)):
        return ("error", -32700)
    if (not isinstance(value, dict) or not isinstance(value.get("method"), str)
            or not isinstance(value.get("jsonrpc"), str) or value["jsonrpc"] != "2.0"):
        return ("error", -32600)
    if "id" not in value:
        return ("none",)
    if not is_request_id(value["id"]):
        return ("error", -32600)
    return ("answer", value["id"])


def judge(message, reply, maximum_bytes, maximum_nesting):
    """What is wrong with the reply, or None."""
    want = expected(message, maximum_bytes, maximum_nesting)
    if want[0] == "none":
        return None if reply is None else "a notification was answered"
    if reply is None:
        return "a request got no reply"
    if b"\n" in reply:
        return "the reply holds a line break"
    answer = read(reply, 1000)
    if not isinstance(answer, dict) or answer.get("jsonrpc") != "2.0":
        return "the reply is not a JSON-RPC 2.0 object"
    if ("result" in answer) == ("error" in answer):
        return "the reply holds not exactly one of result and error"
    if "id" not in answer:
        return "the reply holds no id"
    error = answer.get("error")
    code = error.get("code") if isinstance(error, dict) else None
    if want[0] == "error":
        if answer["id"] is not None:
            return "a refused message's reply echoes an id"
        if code != want[1]:
            return "error code %r where %d was due" % (code, want[1])
        return None
    if not same_id(answer["id"], want[1]):
        return "id %r echoed for %r" % (answer["id"], want[1])
    if error is not None and code not in REQUEST_CODES:
        return "error code %r for a well-formed request" % (code,)
    return None


def main():
    path, maximum_bytes, maximum_nesting = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path, "r", encoding="ascii") as exchanges:
        for number, line in enumerate(exchanges, 1):
            message_hex, reply_hex = line.rstrip("\n").split(" ")
            reply = None if reply_hex == "-" else bytes.fromhex(reply_hex)
            fault = judge(bytes.fromhex(message_hex), reply, maximum_bytes, maximum_nesting)
            if fault:
                print("%d: %s" % (number, fault))


if __name__ == "__main__":
    main()
