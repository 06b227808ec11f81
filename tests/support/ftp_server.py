"""A real FTP server for the tests, on 127.0.0.1 only.

Usage: ftp_server.py ROOT [--tls CERT KEY] USER:PASSWORD:PERM...
Prints "PORT <n>" once it listens; ends when its standard input closes (the test that started
it is done) or after five minutes at the latest.
"""
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    args = sys.argv[1:]
    root = args.pop(0)
    handler = FTPHandler
    if args and args[0] == "--tls":
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataChannel(TLS_DTPHandler):
            # pyftpdlib 1.5.7 closes a data channel whose TLS handshake starts before the
            # transfer command (as curl does); while the handshake runs it must stay readable.
            def readable(self):
                return self._ssl_accepting or TLS_DTPHandler.readable(self)

        handler = TLS_FTPHandler
        handler.dtp_handler = DataChannel
        handler.certfile = args[1]
        handler.keyfile = args[2]
        handler.tls_control_required = True
        handler.tls_data_required = True
        args = args[3:]
    authorizer = DummyAuthorizer()
    for spec in args:
        user, password, perm = spec.split(":", 2)
        authorizer.add_user(user, password, root, perm=perm)
    handler.authorizer = authorizer
    handler.banner = "tidewell test server"
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT", server.socket.getsockname()[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(300, lambda: os._exit(0)).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
