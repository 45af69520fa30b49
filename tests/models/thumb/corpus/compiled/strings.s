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
	.file	"strings.c"
	.text
	.align	1
	.p2align 2,,3
	.global	str_len
	.syntax unified
	.code	16
	.thumb_func
	.type	str_len, %function
str_len:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	ldrb	r3, [r0]
	cmp	r3, #0
	beq	.L4
	movs	r3, r0
.L3:
	ldrb	r2, [r3, #1]
	adds	r3, r3, #1
	cmp	r2, #0
	bne	.L3
	subs	r0, r3, r0
.L1:
	@ sp needed
	bx	lr
.L4:
	movs	r0, #0
	b	.L1
	.size	str_len, .-str_len
	.align	1
	.p2align 2,,3
	.global	str_copy
	.syntax unified
	.code	16
	.thumb_func
	.type	str_copy, %function
str_copy:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	movs	r3, #0
.L8:
	ldrb	r2, [r1, r3]
	strb	r2, [r0, r3]
	adds	r3, r3, #1
	cmp	r2, #0
	bne	.L8
	@ sp needed
	bx	lr
	.size	str_copy, .-str_copy
	.align	1
	.p2align 2,,3
	.global	str_compare
	.syntax unified
	.code	16
	.thumb_func
	.type	str_compare, %function
str_compare:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	ldrb	r3, [r0]
	cmp	r3, #0
	bne	.L11
	b	.L16
.L13:
	ldrb	r3, [r0, #1]
	adds	r0, r0, #1
	adds	r2, r1, #1
	cmp	r3, #0
	beq	.L17
	movs	r1, r2
.L11:
	ldrb	r2, [r1]
	cmp	r2, r3
	beq	.L13
.L12:
	subs	r0, r3, r2
	@ sp needed
	bx	lr
.L17:
	ldrb	r2, [r1, #1]
	b	.L12
.L16:
	ldrb	r2, [r1]
	b	.L12
	.size	str_compare, .-str_compare
	.align	1
	.p2align 2,,3
	.global	str_reverse
	.syntax unified
	.code	16
	.thumb_func
	.type	str_reverse, %function
str_reverse:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	ldrb	r3, [r0]
	cmp	r3, #0
	beq	.L23
	movs	r3, r0
.L20:
	ldrb	r2, [r3, #1]
	adds	r3, r3, #1
	cmp	r2, #0
	bne	.L20
	subs	r3, r3, r0
	subs	r3, r3, #1
.L19:
	adds	r3, r0, r3
	cmp	r0, r3
	bcs	.L18
.L22:
	ldrb	r1, [r3]
	ldrb	r2, [r0]
	subs	r3, r3, #1
	strb	r1, [r0]
	adds	r0, r0, #1
	strb	r2, [r3, #1]
	cmp	r3, r0
	bhi	.L22
.L18:
	@ sp needed
	bx	lr
.L23:
	movs	r3, #1
	rsbs	r3, r3, #0
	b	.L19
	.size	str_reverse, .-str_reverse
	.align	1
	.p2align 2,,3
	.global	str_find
	.syntax unified
	.code	16
	.thumb_func
	.type	str_find, %function
str_find:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	b	.L32
.L28:
	cmp	r1, r3
	beq	.L26
	adds	r0, r0, #1
.L32:
	ldrb	r3, [r0]
	cmp	r3, #0
	bne	.L28
	movs	r0, #0
.L26:
	@ sp needed
	bx	lr
	.size	str_find, .-str_find
	.align	1
	.p2align 2,,3
	.global	to_upper
	.syntax unified
	.code	16
	.thumb_func
	.type	to_upper, %function
to_upper:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	ldrb	r3, [r0]
	cmp	r3, #0
	beq	.L42
.L36:
	movs	r2, r3
	subs	r2, r2, #97
	cmp	r2, #25
	bhi	.L35
	subs	r3, r3, #32
	strb	r3, [r0]
.L35:
	ldrb	r3, [r0, #1]
	adds	r0, r0, #1
	cmp	r3, #0
	bne	.L36
.L42:
	@ sp needed
	bx	lr
	.size	to_upper, .-to_upper
	.align	1
	.p2align 2,,3
	.global	format_unsigned
	.syntax unified
	.code	16
	.thumb_func
	.type	format_unsigned, %function
format_unsigned:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	ldr	r4, .L60
	movs	r6, r0
	ldr	r2, [r4]
	movs	r5, #0
	movs	r7, #0
	movs	r3, #48
	cmp	r1, r2
	bcc	.L50
.L45:
	adds	r3, r3, #1
	subs	r1, r1, r2
	uxtb	r3, r3
	cmp	r1, r2
	bcs	.L45
	cmp	r3, #48
	beq	.L50
	adds	r5, r5, #1
	adds	r2, r6, #1
	strb	r3, [r6]
	adds	r4, r4, #4
	cmp	r5, #10
	beq	.L49
.L59:
	movs	r7, #1
	movs	r6, r2
.L58:
	ldr	r2, [r4]
	movs	r3, #48
	cmp	r1, r2
	bcs	.L45
.L50:
	cmp	r7, #0
	bne	.L51
	cmp	r5, #9
	beq	.L47
	movs	r2, r6
	adds	r5, r5, #1
	movs	r6, r2
	adds	r4, r4, #4
	b	.L58
.L51:
	movs	r3, #48
	adds	r5, r5, #1
	adds	r2, r6, #1
	strb	r3, [r6]
	adds	r4, r4, #4
	cmp	r5, #10
	bne	.L59
.L49:
	movs	r3, #0
	@ sp needed
	strb	r3, [r2]
	pop	{r4, r5, r6, r7, pc}
.L47:
	movs	r3, #48
	adds	r2, r6, #1
	strb	r3, [r6]
	b	.L49
.L61:
	.align	2
.L60:
	.word	.LANCHOR0
	.size	format_unsigned, .-format_unsigned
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
	push	{r4, r5, r6, lr}
	ldr	r6, .L80
	movs	r3, #0
	movs	r5, r6
	ldr	r4, .L80+4
	adds	r5, r5, #40
.L63:
	ldrb	r2, [r3, r5]
	strb	r2, [r4, r3]
	adds	r3, r3, #1
	cmp	r2, #0
	bne	.L63
	movs	r0, r4
	bl	to_upper
	movs	r0, r4
	bl	str_reverse
	movs	r0, r4
	movs	r1, #1
	adds	r0, r0, #32
	rsbs	r1, r1, #0
	bl	format_unsigned
	ldrb	r2, [r4]
	cmp	r2, #0
	bne	.L64
	b	.L65
.L66:
	ldrb	r2, [r4, #1]
	adds	r4, r4, #1
	adds	r5, r5, #1
	cmp	r2, #0
	beq	.L65
.L64:
	ldrb	r1, [r5]
	cmp	r1, r2
	beq	.L66
.L65:
	movs	r0, r6
	ldrb	r3, [r5]
	adds	r0, r0, #40
	subs	r2, r2, r3
.L67:
	ldrb	r1, [r0, #1]
	adds	r0, r0, #1
	cmp	r1, #0
	beq	.L79
	cmp	r1, #67
	bne	.L67
.L68:
	adds	r6, r6, #40
	subs	r0, r0, r6
	adds	r0, r0, r2
	@ sp needed
	pop	{r4, r5, r6, pc}
.L79:
	movs	r0, #0
	b	.L68
.L81:
	.align	2
.L80:
	.word	.LANCHOR0
	.word	.LANCHOR1
	.size	main, .-main
	.section	.rodata
	.align	2
	.set	.LANCHOR0,. + 0
	.type	powers.0, %object
	.size	powers.0, 40
powers.0:
	.word	1000000000
	.word	100000000
	.word	10000000
	.word	1000000
	.word	100000
	.word	10000
	.word	1000
	.word	100
	.word	10
	.word	1
	.type	greeting, %object
	.size	greeting, 19
greeting:
	.ascii	"Hello, Cortex-M0!\012\000"
	.bss
	.align	2
	.set	.LANCHOR1,. + 0
	.type	buffer, %object
	.size	buffer, 64
buffer:
	.space	64
