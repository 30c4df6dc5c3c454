#!/usr/bin/python3
"""Loopback SMTP server for the e-mail tests and the benchmark.

Prints "PORT <n>" once it listens on 127.0.0.1 and appends one JSON line per message it accepts
to --out: envelope, whether STARTTLS was used, the login, the raw message and its decoded parts.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import socket
import subprocess
import sys
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--auth", help="user:password that AUTH accepts")
    p.add_argument("--tls-dir", help="make a self-signed certificate here and offer STARTTLS")
    p.add_argument("--implicit-tls", action="store_true",
                   help="with --tls-dir: TLS from the first byte (smtps) instead of STARTTLS")
    p.add_argument("--silent", action="store_true", help="accept connections and never answer")
    p.add_argument("--stall-data", action="store_true",
                   help="take each message and never confirm it, nor answer anything after it")
    return p.parse_args()


def make_tls_context(folder):
    import ssl
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


class Recorder:
    def __init__(self, out, stall=False, implicit_tls=False):
        self.out = out
        self.stall = stall
        self.implicit_tls = implicit_tls

    async def handle_DATA(self, server, session, envelope):
        if self.stall:  # the session waits here, so QUIT is never read either
            await asyncio.sleep(3600)
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        login = session.auth_data.login.decode("utf-8") if session.authenticated else None
        record = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "tls": self.implicit_tls or session.ssl is not None,
            "login": login,
            "raw": base64.b64encode(raw).decode("ascii"),
            "subject": str(message["subject"]),
            "body": message.get_content(),
            "headers": {k: str(v) for k, v in message.items()},
        }
        with open(self.out, "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        return "250 OK"


class LoopbackSMTP(SMTP):
    def connection_made(self, transport):
        # aiosmtpd writes each EHLO line on its own; without this, Nagle's rule and the client's
        # delayed ACK add 40 ms to every session, which would swamp what the benchmark measures.
        sock = transport.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        super().connection_made(transport)


def authenticator_for(credentials, out, implicit_tls):
    user, _, password = credentials.partition(":")

    def authenticate(server, session, envelope, mechanism, data):
        # Every AUTH the client sends, with whether it came encrypted: one JSON line each.
        with open(out + ".auth", "a", encoding="utf-8") as f:
            f.write(json.dumps({"mechanism": mechanism, "tls": implicit_tls or session.ssl is not None}) + "\n")
        ok = data.login == user.encode("utf-8") and data.password == password.encode("utf-8")
        return AuthResult(success=ok, auth_data=data)

    return authenticate


def main():
    warnings.simplefilter("ignore", DeprecationWarning)
    # aiosmtpd logs a deprecation notice on every AUTH; only real errors belong on stderr.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    args = parse_args()
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", 0))
    sock.listen(64)
    if args.silent:
        print("PORT %d" % sock.getsockname()[1], flush=True)
        while True:  # the kernel completes every handshake; nobody ever reads or writes
            time.sleep(3600)
    tls = make_tls_context(args.tls_dir) if args.tls_dir else None
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    implicit = tls is not None and args.implicit_tls
    handler = Recorder(args.out, args.stall_data, implicit)
    authenticator = authenticator_for(args.auth, args.out, implicit) if args.auth else None

    def factory():
        return LoopbackSMTP(handler, hostname="loopback.test", tls_context=None if implicit else tls,
                    authenticator=authenticator, auth_require_tls=tls is not None and not implicit,
                    auth_exclude_mechanism=None if authenticator else ["LOGIN", "PLAIN"], loop=loop)

    loop.run_until_complete(loop.create_server(factory, sock=sock, ssl=tls if implicit else None))
    print("PORT %d" % sock.getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
