"""The viewer's page stays small: index.js and index.wasm together at most
200 KB (200 000 bytes). Prints their sizes, plain and gzipped.

    pytest test_page_size.py --web-dir BUILD_WEB
"""
import gzip
import os

import pytest

LIMIT = 200 * 1000


def test_page_size(request):
    web_dir = request.config.getoption("--web-dir")
    if not web_dir:
        pytest.fail("--web-dir is needed")
    sizes = {}
    for name in ("index.js", "index.wasm"):
        with open(os.path.join(web_dir, name), "rb") as f:
            data = f.read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    total = sum(plain for plain, _ in sizes.values())
    print("page: %s; together %d bytes, %d gzipped" % (sizes, total, sum(g for _, g in sizes.values())))
    assert total <= LIMIT, "the viewer's page is %d bytes of JS and wasm, over %d: %s" % (total, LIMIT, sizes)
