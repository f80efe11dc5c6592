#!/usr/bin/python3
"""Reads every DXF file the tests kept (FOLDER/*.dxf) with ezdxf and checks it
against what the tests read from it themselves (FOLDER/*.json): the same
polylines, each with the same vertices, coordinates and bulges, on layer 0
with the solid line type, and nothing else. Fails when fewer than MINIMUM
files are there, so a run that kept nothing cannot pass."""
import json
import pathlib
import sys

import ezdxf
from ezdxf import recover


def check(path):
    expected = json.loads(path.with_suffix('.json').read_text())['polylines']
    doc = ezdxf.readfile(str(path))
    _, auditor = recover.readfile(str(path))
    if auditor.has_errors:
        return [f'audit: {error.message}' for error in auditor.errors]
    problems = []
    if 'AUSGEZOGEN' not in doc.linetypes:
        problems.append('no line type AUSGEZOGEN')
    layer = doc.layers.get('0')
    if layer.color != 7 or layer.dxf.linetype != 'AUSGEZOGEN':
        problems.append('layer 0 is not colour 7 with AUSGEZOGEN')
    entities = list(doc.modelspace())
    if len(entities) != len(expected):
        problems.append(f'{len(entities)} entities, expected {len(expected)} polylines')
    for number, (entity, vertices) in enumerate(zip(entities, expected)):
        where = f'polyline {number}'
        if entity.dxftype() != 'POLYLINE' or entity.dxf.layer != '0' or entity.is_closed:
            problems.append(f'{where}: {entity.dxftype()} on {entity.dxf.layer}')
            continue
        read = list(entity.vertices)
        if len(read) != len(vertices):
            problems.append(f'{where}: {len(read)} vertices, expected {len(vertices)}')
            continue
        for index, (vertex, (x, y, bulge)) in enumerate(zip(read, vertices)):
            location = vertex.dxf.location
            if (location.x, location.y, vertex.dxf.bulge) != (float(x), float(y), float(bulge)):
                problems.append(f'{where} vertex {index}: {location} {vertex.dxf.bulge}, '
                                f'written {x} {y} {bulge}')
    return problems


def main(folder, minimum):
    files = sorted(pathlib.Path(folder).glob('*.dxf'))
    failed = False
    for path in files:
        for problem in check(path):
            print(f'{path.name}: {problem}')
            failed = True
    print(f'{len(files)} DXF files read back with ezdxf {ezdxf.__version__}')
    if len(files) < minimum:
        print(f'expected at least {minimum} files')
        failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
