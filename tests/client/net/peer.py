"""A server for the network tests, on other people's HTTP, WebSocket and MessagePack code.

It prints its ports on one line, and ends with its input. Given a folder, it makes certificates there and serves TLS too.
"""
import asyncio, contextlib, gzip, http.server, json, os, re, ssl, subprocess, sys, threading, zlib

import msgpack, websockets

REQUEST, RESPONSE, EVENT, CONNECT, CONNECT_RESPONSE, READY, PING, PONG, CLOSE = range(9)
NOON_2030 = (62135596800 + 1893499200) * 10**7
MIB = 1 << 20


def record(name, **members):
    return {"_type": "Vantrel.Scorvex.Server.Api.Channels." + name, **members}


def envelope(kind, content=None, n=0, rt=0, ds=None):
    return record("MessageEnvelope", n=n, rt=rt, ds=ds, tp=kind, c=content)


def pack(message):
    return gzip.compress(msgpack.packb(message))


def unpack(frame):
    return msgpack.unpackb(zlib.decompressobj(31).decompress(frame))


class Channel:
    """Answers each envelope, once and in order, with one that has the same destination."""

    def __init__(self):
        self.id, self.received, self.sent, self.frames = None, 0, [], 0

    def accept(self, message):
        if message["n"] != self.received + 1:
            return []
        self.received += 1
        return [self.number(RESPONSE, message["ds"], message["n"])]

    def number(self, kind, destination, rt=0):
        self.sent.append(envelope(kind, n=len(self.sent) + 1, rt=rt, ds=destination))
        return self.sent[-1]


channel = Channel()


async def serve_socket(socket):
    global channel
    mode = socket.path[1:].split("?")[0]
    send = lambda message: socket.send(pack(message))
    hello = unpack(await socket.recv())
    assert hello["tp"] == CONNECT and hello["c"]["_type"].split(",")[0] == record("ConnectionEvent")["_type"]
    if mode in ("silent", "hasty", "kick"):
        if mode != "silent":
            await send(envelope(READY if mode == "hasty" else CLOSE))
        return await socket.wait_closed()
    if mode == "forget":
        channel = Channel()
    channel.id = {"forget": "fresh", "nameless": ""}.get(mode, hello["c"]["ConnectionId"])
    await send(envelope(CONNECT_RESPONSE, record(
        "ConnectionEvent", ConnectionId=channel.id, LastReceivedMessageNumber=channel.received)))
    assert unpack(await socket.recv())["tp"] == READY
    await send(envelope(READY))
    for message in channel.sent[0 if mode == "forget" else hello["c"]["LastReceivedMessageNumber"]:]:
        await send(message)

    deaf = mode == "deaf"
    async for frame in socket:
        message = unpack(frame)
        channel.frames += 1
        if message["tp"] == PONG:
            deaf = False
            await send(channel.number(EVENT, "pong %d" % message["c"]["LastReceivedMessageNumber"]))
        elif deaf and message["n"] > 1:
            time = msgpack.ExtType(40, b"\1" + NOON_2030.to_bytes(8, "big") + bytes(7))
            await send(envelope(PING, record("PingRequest", LastReceivedMessageNumber=1, ServerTime=time)))
        elif message["ds"] == "close":
            await send(envelope(CLOSE, "Banned"))
        elif message["ds"] == "leave":
            return
        elif message["ds"] == "flood":
            await socket.send(bytes(11 * MIB))
        elif message["ds"] == "noise":
            a, b, c = (channel.number(EVENT, name) for name in "abc")
            for noise in (b"junk", "junk", pack(None), gzip.compress(bytes(17 * MIB)), pack(envelope(READY)),
                          pack(c), json.dumps(a), pack(a), pack(envelope(EVENT, n=500)), pack(b)):
                await socket.send(noise)
        elif message["ds"] == "cut" or (mode == "flaky" and channel.frames % 37 == 0):
            return socket.transport.abort()
        else:
            for answer in channel.accept(message):
                with contextlib.suppress(websockets.ConnectionClosed):  # frames may be waiting behind this one
                    await send(answer)


async def serve_quietly(socket):
    try:
        await serve_socket(socket)
    except websockets.ConnectionClosed:
        pass


async def screen(path, headers):
    if path.startswith("/denied"):
        return http.HTTPStatus.UNAUTHORIZED, [], b""


class Web(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *ignored):
        pass

    def answer(self, body=b"", status=200, **headers):
        self.send_response(status)
        for name, value in {"Content_Length": len(body), **headers}.items():
            if value is not None:
                self.send_header(name.replace("_", "-"), value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        action, _, argument = self.path[1:].split("?")[0].partition("/")
        if action == "status":
            self.answer(status=int(argument))
        elif action == "size":
            self.answer(bytes(int(argument)))
        elif action == "endless":
            self.answer(bytes(11 * MIB), Content_Length=None)
        elif action == "short":
            self.answer(b"abc", Content_Length=10)
        elif action == "chunked":
            self.answer(b"2\r\nte\r\n2\r\nxt\r\n0\r\n\r\n", Content_Length=None, Transfer_Encoding="chunked")
        elif action == "coded":
            coded = {"deflate": zlib.compress(b"text"), "DEFLATE": zlib.compress(b"text")[2:-4],
                     "gzip,gzip": gzip.compress(gzip.compress(b"text"))}
            self.answer(coded.get(argument, gzip.compress(b"text")), Content_Encoding=argument)
        elif action == "bomb":
            self.answer(gzip.compress(bytes(129 * MIB), 1), Content_Encoding="gzip")
        elif action == "stall":
            self.rfile.read(1)
        elif action == "push":
            self.poll(body, argument == "forget")
        else:
            self.answer(("%s\n%s" % (self.requestline, self.headers)).encode() + body)

    do_POST = do_GET

    def poll(self, body, forget):
        global channel
        given = dict(re.findall(r'(\w+)="?(\w+)', self.headers["Content-Type"]))
        if forget and channel.id != "fresh":
            channel = Channel()
            channel.id = "fresh"
        channel.id = channel.id or given["connectionId"]
        parts = b""
        if given["connectionId"] == channel.id:
            for part in body.split(b"--" + given.get("boundary", "").encode())[1:-1]:
                channel.accept(unpack(part.split(b"\r\n\r\n", 1)[1]))
            for message in channel.sent[int(given["lastMessageNumber"]):][:100]:
                parts += b"--frontier\r\nContent-Type: application/x-msgpack\r\n\r\n" + pack(message) + b"\r\n"
        kind = 'multipart/mixed; boundary="frontier"' if parts else "application/octet-stream"
        self.answer(parts and parts + b"--frontier--\r\n",
                    Content_Type="%s;lastMessageNumber=%d;connectionId=%s" % (kind, channel.received, channel.id))


def make_certificates(folder):
    def make(name, *options):
        path = os.path.join(folder, name)
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-subj", "/CN=" + name, "-keyout", path + ".key", "-out", path + ".pem", *options],
                       check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(path + ".pem", path + ".key")
        return context

    make("root")
    signed = ["-CA", os.path.join(folder, "root.pem"), "-CAkey", os.path.join(folder, "root.key")]
    ours = ["-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"]
    return {"good": make("good", *signed, *ours), "selfsigned": make("selfsigned", *ours),
            "misnamed": make("misnamed", *signed, "-addext", "subjectAltName=DNS:elsewhere.invalid")}


async def main():
    certificates = make_certificates(sys.argv[1]) if sys.argv[1:] else {}
    ports = []
    for suffix, tls in [("", None)] + [("s-" + name, tls) for name, tls in certificates.items()]:
        web = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Web)
        web.handle_error = lambda *ignored: None
        if tls:
            web.socket = tls.wrap_socket(web.socket, server_side=True)
        threading.Thread(target=web.serve_forever, daemon=True).start()
        sockets = await websockets.serve(serve_quietly, "127.0.0.1", 0, ssl=tls, process_request=screen)
        ports += ["http" + suffix, web.server_port, "ws" + suffix, sockets.sockets[0].getsockname()[1]]
    print(*ports, flush=True)
    await asyncio.to_thread(sys.stdin.read)
    os._exit(0)


asyncio.run(main())
