#!/usr/bin/env python3
"""Writes the model fuzzer's hand-made seeds into fuzz/corpus/model (as valid-*: they must keep loading): small GLBs and one .gltf
that between them use every part of glTF the loader reads (indices of each width, normals,
texture coordinates, vertex colours, materials, node transforms, strides, a data URI)."""
import base64
import json
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "model"


def glb(doc, binary):
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(binary), b"BIN\0") + binary
    return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks


def floats(values):
    return struct.pack("<%df" % len(values), *values)


def model(attributes, index_bytes, index_type, count, nodes=None, material=None, stride=None):
    """One primitive: `attributes` is [(name, bytes, componentType, type, normalized)]."""
    binary, views, accessors, attrs = b"", [], [], {}
    for name, data, component, kind, normalized in attributes:
        view = {"buffer": 0, "byteOffset": len(binary), "byteLength": len(data)}
        if stride and name == "POSITION":
            view["byteStride"] = stride
        views.append(view)
        acc = {"bufferView": len(views) - 1, "componentType": component, "count": count, "type": kind}
        if normalized:
            acc["normalized"] = True
        accessors.append(acc)
        attrs[name] = len(accessors) - 1
        binary += data + b"\0" * (-len(data) % 4)
    prim = {"attributes": attrs}
    if index_bytes:
        views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(index_bytes)})
        width = {5121: 1, 5123: 2, 5125: 4}[index_type]
        accessors.append({"bufferView": len(views) - 1, "componentType": index_type,
                          "count": len(index_bytes) // width, "type": "SCALAR"})
        prim["indices"] = len(accessors) - 1
        binary += index_bytes
    doc = {"asset": {"version": "2.0"}, "scene": 0, "buffers": [{"byteLength": len(binary) + (-len(binary) % 4)}],
           "bufferViews": views, "accessors": accessors, "meshes": [{"primitives": [prim]}],
           "nodes": nodes or [{"mesh": 0}], "scenes": [{"nodes": [0]}]}
    if material is not None:
        prim["material"] = 0
        doc["materials"] = [{"pbrMetallicRoughness": {"baseColorFactor": material}}]
    return doc, binary


QUAD = [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    seeds = {}
    doc, binary = model([("POSITION", floats(QUAD[:9]), 5126, "VEC3", False)], b"", 0, 3)
    seeds["triangle.glb"] = glb(doc, binary)
    doc, binary = model([("POSITION", floats(QUAD), 5126, "VEC3", False)], bytes([0, 1, 2, 0, 2, 3]), 5121, 4)
    seeds["quad-byte-indices.glb"] = glb(doc, binary)
    doc, binary = model(
        [("POSITION", floats(QUAD), 5126, "VEC3", False),
         ("NORMAL", floats([0, 0, 1] * 4), 5126, "VEC3", False),
         ("TEXCOORD_0", struct.pack("<8H", 0, 0, 65535, 0, 65535, 65535, 0, 65535), 5123, "VEC2", True),
         ("COLOR_0", bytes([255, 0, 0, 255] * 4), 5121, "VEC4", True)],
        struct.pack("<6H", 0, 1, 2, 0, 2, 3), 5123, 4, material=[1, 0.5, 0.25, 1])
    seeds["quad-normals-uv-colour.glb"] = glb(doc, binary)
    nodes = [{"children": [1, 2], "translation": [0, 2, 0], "rotation": [0, 0.7071, 0, 0.7071], "scale": [2, 2, 2]},
             {"mesh": 0, "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1]}, {"mesh": 0}]
    doc, binary = model([("POSITION", floats(QUAD), 5126, "VEC3", False)], struct.pack("<6I", 0, 1, 2, 0, 2, 3), 5125, 4,
                        nodes=nodes)
    seeds["nodes-uint-indices.glb"] = glb(doc, binary)
    padded = b"".join(floats(QUAD[i:i + 3]) + b"\0" * 4 for i in range(0, 12, 3))
    doc, binary = model([("POSITION", padded, 5126, "VEC3", False)], struct.pack("<6H", 0, 1, 2, 0, 2, 3), 5123, 4,
                        stride=16)
    seeds["strided-positions.glb"] = glb(doc, binary)
    doc, binary = model([("POSITION", floats(QUAD[:9]), 5126, "VEC3", False)], b"", 0, 3)
    doc["buffers"][0]["uri"] = "data:application/octet-stream;base64," + base64.b64encode(binary).decode()
    seeds["triangle-data-uri.gltf"] = json.dumps(doc, indent=1).encode()
    for name, data in seeds.items():
        (OUT / ("valid-" + name)).write_bytes(data)


if __name__ == "__main__":
    main()
