	.cpu cortex-m0
	.arch armv6s-m
	.fpu softvfp
	.eabi_attribute 20, 1
	.eabi_attribute 21, 1
	.eabi_attribute 23, 3
	.eabi_attribute 24, 1
	.eabi_attribute 25, 1
	.eabi_attribute 26, 1
	.eabi_attribute 30, 2
	.eabi_attribute 34, 0
	.eabi_attribute 18, 4
	.file	"interp.c"
	.text
	.align	1
	.p2align 2,,3
	.global	run
	.syntax unified
	.code	16
	.thumb_func
	.type	run, %function
run:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	ldrb	r3, [r0]
	cmp	r3, #0
	beq	.L2
	movs	r4, #1
	movs	r2, #0
	ldr	r5, .L36
.L3:
	cmp	r3, #13
	bls	.LCB14
	b	.L24	@long jump
.LCB14:
	lsls	r1, r3, #2
	ldr	r1, [r5, r1]
	mov	pc, r1
	.section	.rodata
	.align	2
.L6:
	.word	.L24
	.word	.L15
	.word	.L5
	.word	.L5
	.word	.L5
	.word	.L14
	.word	.L13
	.word	.L12
	.word	.L29
	.word	.L10
	.word	.L9
	.word	.L8
	.word	.L7
	.word	.L5
	.text
.L5:
	ldr	r1, .L36+4
	ldr	r2, [r1, #88]
	subs	r7, r2, #1
	lsls	r6, r7, #2
	ldr	r6, [r1, r6]
	subs	r2, r2, #2
	lsls	r2, r2, #2
	mov	ip, r6
	ldr	r6, [r1, r2]
	cmp	r3, #2
	bne	.LCB35
	b	.L32	@long jump
.LCB35:
	cmp	r3, #3
	bne	.LCB37
	b	.L33	@long jump
.LCB37:
	cmp	r3, #4
	bne	.LCB39
	b	.L34	@long jump
.LCB39:
	movs	r3, #1
	cmp	ip, r6
	bgt	.L21
	movs	r3, #0
.L21:
	uxtb	r6, r3
	str	r6, [r1, r2]
	movs	r2, r4
	str	r7, [r1, #88]
.L35:
	ldrb	r3, [r0, r2]
	adds	r4, r2, #1
	cmp	r3, #0
	bne	.L3
.L2:
	ldr	r2, .L36+4
	ldr	r3, [r2, #88]
	subs	r3, r3, #1
	lsls	r3, r3, #2
	ldr	r0, [r3, r2]
.L1:
	@ sp needed
	pop	{r4, r5, r6, r7, pc}
.L10:
	ldr	r3, .L36+4
	ldr	r2, [r3, #92]
	adds	r1, r2, #1
	str	r1, [r3, #92]
	adds	r3, r3, r2
	adds	r3, r3, #80
	adds	r2, r4, #1
	strb	r2, [r3]
.L29:
	ldrb	r2, [r0, r4]
.L16:
	ldrb	r3, [r0, r2]
	adds	r4, r2, #1
	cmp	r3, #0
	bne	.L3
	b	.L2
.L15:
	ldr	r1, .L36+4
	ldrb	r4, [r0, r4]
	ldr	r3, [r1, #88]
	adds	r2, r2, #2
	adds	r6, r3, #1
	lsls	r3, r3, #2
	str	r6, [r1, #88]
	str	r4, [r3, r1]
	b	.L16
.L12:
	ldr	r1, .L36+4
	ldrb	r4, [r0, r4]
	ldr	r3, [r1, #88]
	adds	r2, r2, #2
	subs	r3, r3, #1
	str	r3, [r1, #88]
	lsls	r3, r3, #2
	ldr	r3, [r3, r1]
	cmp	r3, #0
	bne	.L16
	movs	r2, r4
	b	.L35
.L13:
	ldr	r3, .L36+4
	ldr	r2, [r3, #88]
	subs	r1, r2, #1
	lsls	r1, r1, #2
	adds	r1, r3, r1
	subs	r6, r1, #4
	subs	r2, r2, #2
	lsls	r2, r2, #2
	ldr	r6, [r6]
	ldr	r1, [r1]
	adds	r3, r3, r2
	stmia	r3!, {r1, r6}
	movs	r2, r4
	b	.L35
.L14:
	ldr	r2, .L36+4
	ldr	r3, [r2, #88]
	subs	r1, r3, #1
	lsls	r1, r1, #2
	ldr	r6, [r1, r2]
	lsls	r1, r3, #2
	adds	r3, r3, #1
	str	r6, [r1, r2]
	str	r3, [r2, #88]
	movs	r2, r4
	b	.L35
.L7:
	ldr	r6, .L36+4
	adds	r2, r2, #2
	ldr	r3, [r6, #88]
	subs	r3, r3, #1
	str	r3, [r6, #88]
	ldrb	r1, [r0, r4]
	lsls	r3, r3, #2
	ldr	r3, [r3, r6]
	adds	r1, r1, #16
	lsls	r1, r1, #2
	str	r3, [r1, r6]
	b	.L16
.L8:
	ldrb	r3, [r0, r4]
	ldr	r1, .L36+4
	adds	r3, r3, #16
	ldr	r4, [r1, #88]
	lsls	r3, r3, #2
	ldr	r3, [r3, r1]
	adds	r6, r4, #1
	lsls	r4, r4, #2
	adds	r2, r2, #2
	str	r6, [r1, #88]
	str	r3, [r4, r1]
	b	.L16
.L9:
	ldr	r3, .L36+4
	ldr	r2, [r3, #92]
	subs	r2, r2, #1
	str	r2, [r3, #92]
	adds	r3, r3, r2
	adds	r3, r3, #80
	ldrb	r2, [r3]
	b	.L16
.L32:
	add	r6, r6, ip
.L18:
	str	r6, [r1, r2]
	str	r7, [r1, #88]
	movs	r2, r4
	b	.L35
.L34:
	mov	r3, ip
	muls	r6, r3
	b	.L18
.L33:
	mov	r3, ip
	subs	r6, r6, r3
	b	.L18
.L24:
	movs	r0, #1
	rsbs	r0, r0, #0
	b	.L1
.L37:
	.align	2
.L36:
	.word	.L6
	.word	.LANCHOR0
	.size	run, .-run
	.section	.text.startup,"ax",%progbits
	.align	1
	.p2align 2,,3
	.global	main
	.syntax unified
	.code	16
	.thumb_func
	.type	main, %function
main:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, lr}
	ldr	r0, .L39
	bl	run
	@ sp needed
	pop	{r4, pc}
.L40:
	.align	2
.L39:
	.word	.LANCHOR1
	.size	main, .-main
	.text
	.align	1
	.p2align 2,,3
	.global	call_handler
	.syntax unified
	.code	16
	.thumb_func
	.type	call_handler, %function
call_handler:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	movs	r3, #1
	push	{r4, lr}
	ldr	r2, .L42
	ands	r3, r0
	lsls	r3, r3, #2
	adds	r3, r2, r3
	movs	r0, r2
	@ sp needed
	ldr	r3, [r3, #32]
	blx	r3
	pop	{r4, pc}
.L43:
	.align	2
.L42:
	.word	.LANCHOR1
	.size	call_handler, .-call_handler
	.bss
	.align	2
	.set	.LANCHOR0,. + 0
	.type	vm, %object
	.size	vm, 96
vm:
	.space	96
	.section	.rodata
	.align	2
	.set	.LANCHOR1,. + 0
	.type	program, %object
	.size	program, 31
program:
	.ascii	"\001\012\014\000\001\001\014\001\013\000\007\034\013"
	.ascii	"\001\013\000\004\014\001\013\000\001\001\003\014\000"
	.ascii	"\010\010\013\001\000"
	.space	1
	.type	handlers, %object
	.size	handlers, 8
handlers:
	.word	run
	.word	run
